<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT" sourcelanguage="en_GB">
<context>
    <name>AES</name>
    <message>
        <source>AES Key</source>
        <translation>Chiave AES</translation>
    </message>
    <message>
        <source>Key of the AES 128 encryption: 16 characters</source>
        <translation>Chiave della crittografia AES 128: 16 caratteri</translation>
    </message>
    <message>
        <source>Show key</source>
        <translation>Mostra chiave</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>AesTexts</name>
    <message>
        <source>The AES Key must be 16 characters long</source>
        <translation>La chiave AES deve essere lunga 16 caratteri</translation>
    </message>
    <message>
        <source>The AES Key may hold only characters of one byte (codes 1 to 255)</source>
        <translation>La chiave AES può contenere solo caratteri di un byte (codici da 1 a 255)</translation>
    </message>
    <message>
        <source>AES key stored, AES 128 ticked: both reach the unit with the next Write</source>
        <translation>Chiave AES memorizzata, AES 128 selezionato: entrambi arrivano all&apos;unità con la prossima Scrittura</translation>
    </message>
    <message>
        <source>AES key stored; AES 128 cannot be ticked in this mode</source>
        <translation>Chiave AES memorizzata; AES 128 non può essere selezionato in questa modalità</translation>
    </message>
</context>
<context>
    <name>BatchWindow</name>
    <message>
        <source>Program many units</source>
        <translation>Programma più unità</translation>
    </message>
    <message>
        <source>Template:</source>
        <translation>Modello:</translation>
    </message>
    <message>
        <source>the .rmn file every unit gets</source>
        <translation>il file .rmn che riceve ogni unità</translation>
    </message>
    <message>
        <source>Choose &amp;template...</source>
        <translation>Scegli &amp;modello...</translation>
    </message>
    <message>
        <source>Unit list:</source>
        <translation>Elenco unità:</translation>
    </message>
    <message>
        <source>none: every unit gets the template as it is</source>
        <translation>nessuno: ogni unità riceve il modello così com&apos;è</translation>
    </message>
    <message>
        <source>Choose &amp;unit list...</source>
        <translation>Scegli &amp;elenco unità...</translation>
    </message>
    <message>
        <source>Run folder:</source>
        <translation>Cartella della serie:</translation>
    </message>
    <message>
        <source>where the log and the backups go</source>
        <translation>dove vanno il registro e le copie di sicurezza</translation>
    </message>
    <message>
        <source>Choose run &amp;folder...</source>
        <translation>Scegli &amp;cartella della serie...</translation>
    </message>
    <message>
        <source>Give each unit the row of its own &amp;address</source>
        <translation>Assegna a ogni unità la riga del proprio &amp;indirizzo</translation>
    </message>
    <message>
        <source>A&amp;dd port</source>
        <translation>A&amp;ggiungi porta</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Riga</translation>
    </message>
    <message>
        <source>Values</source>
        <translation>Valori</translation>
    </message>
    <message>
        <source>State</source>
        <translation>Stato</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unità</translation>
    </message>
    <message>
        <source>&amp;Start</source>
        <translation>&amp;Avvia</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pausa</translation>
    </message>
    <message>
        <source>St&amp;op</source>
        <translation>&amp;Ferma</translation>
    </message>
    <message>
        <source>S&amp;kip this row</source>
        <translation>&amp;Salta questa riga</translation>
    </message>
    <message>
        <source>Open &amp;log</source>
        <translation>Apri &amp;registro</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>C&amp;hiudi</translation>
    </message>
    <message>
        <source>A serial port of this computer that programs units beside the main window&apos;s port</source>
        <translation>Una porta seriale di questo computer che programma unità accanto alla porta della finestra principale</translation>
    </message>
    <message>
        <source>Slot %1: the journal names its units so</source>
        <translation>Slot %1: il registro indica così le sue unità</translation>
    </message>
    <message>
        <source>Next label:</source>
        <translation>Prossima etichetta:</translation>
    </message>
    <message>
        <source>type or scan</source>
        <translation>digita o leggi</translation>
    </message>
    <message>
        <source>The label (serial number) of the next unit on this port: it goes into the log and the backup&apos;s name. Enter, or leaving the field, sets it; a barcode reader sends Enter by itself</source>
        <translation>L&apos;etichetta (numero di serie) della prossima unità su questa porta: va nel registro e nel nome della copia di sicurezza. Invio, o l&apos;uscita dal campo, la imposta; un lettore di codici a barre invia Invio da solo</translation>
    </message>
    <message>
        <source>Remove (&amp;%1)</source>
        <translation>Rimuovi (&amp;%1)</translation>
    </message>
    <message>
        <source>This port takes no part in the run</source>
        <translation>Questa porta non partecipa alla serie</translation>
    </message>
    <message>
        <source>The last unit on this port</source>
        <translation>L&apos;ultima unità su questa porta</translation>
    </message>
    <message>
        <source>Go on (&amp;%1)</source>
        <translation>Prosegui (&amp;%1)</translation>
    </message>
    <message>
        <source>The unit on this port failed: set it aside, connect the next one and go on; the other ports keep working meanwhile</source>
        <translation>L&apos;unità su questa porta non è riuscita: metterla da parte, collegare la successiva e proseguire; intanto le altre porte continuano a lavorare</translation>
    </message>
    <message>
        <source>no other port</source>
        <translation>nessun&apos;altra porta</translation>
    </message>
    <message>
        <source>Unit %1</source>
        <translation>Unità %1</translation>
    </message>
    <message>
        <source>Unit %1 (%2)</source>
        <translation>Unità %1 (%2)</translation>
    </message>
    <message>
        <source>Choose the template</source>
        <translation>Scegliere il modello</translation>
    </message>
    <message>
        <source>Configuration files (*.rmn);;All files (*)</source>
        <translation>File di configurazione (*.rmn);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Choose the unit list</source>
        <translation>Scegliere l&apos;elenco delle unità</translation>
    </message>
    <message>
        <source>Unit lists (*.csv);;All files (*)</source>
        <translation>Elenchi di unità (*.csv);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>%1: this is the log of a batch run, not a unit list.
Choose the list of the units: a CSV file whose first row names the fields (OwnAddress, ...), then a row per unit.</source>
        <translation>%1: questo è il registro di una programmazione in serie, non un elenco di unità.
Scegliere l&apos;elenco delle unità: un file CSV la cui prima riga nomina i campi (OwnAddress, ...), poi una riga per unità.</translation>
    </message>
    <message>
        <source>Choose the run folder</source>
        <translation>Scegliere la cartella della serie</translation>
    </message>
    <message>
        <source>Choose the unit list, or the run folder: without a list every unit gets the template</source>
        <translation>Scegliere l&apos;elenco delle unità, o la cartella della serie: senza elenco ogni unità riceve il modello</translation>
    </message>
    <message>
        <source>Start: the run folder holds the log of a run, which Start offers to go on with</source>
        <translation>Avvia: la cartella della serie contiene il registro di una serie, che Avvia propone di proseguire</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>Avvia</translation>
    </message>
    <message>
        <source>Choose the unit list or start: every unit gets the template</source>
        <translation>Scegliere l&apos;elenco delle unità o avviare: ogni unità riceve il modello</translation>
    </message>
    <message>
        <source>%1 (a lane&apos;s port last time) is not connected: left out. </source>
        <translation>%1 (porta di una corsia l&apos;ultima volta) non è collegata: esclusa. </translation>
    </message>
    <message>
        <source>%1 (lanes&apos; ports last time) are not connected: left out. </source>
        <translation>%1 (porte delle corsie l&apos;ultima volta) non sono collegate: escluse. </translation>
    </message>
    <message>
        <source>Waits for Start</source>
        <translation>In attesa di Avvia</translation>
    </message>
    <message>
        <source>The run folder holds the log of a run. Go on with that run?

Yes: go on with it. Rows it names as verified are not offered again.
No: choose another run folder for a new run.
Cancel: nothing starts.</source>
        <translation>La cartella della serie contiene il registro di una serie. Proseguire quella serie?

Sì: la prosegue. Le righe che indica come verificate non vengono riproposte.
No: scegliere un&apos;altra cartella per una nuova serie.
Annulla: non si avvia nulla.</translation>
    </message>
    <message>
        <source>The port is in use: wait for it, then Start</source>
        <translation>La porta è in uso: attendere che si liberi, poi Avvia</translation>
    </message>
    <message>
        <source>Skips a waiting row during a run</source>
        <translation>Salta una riga in attesa durante una serie</translation>
    </message>
    <message>
        <source>A run without a unit list has no rows to skip</source>
        <translation>Una serie senza elenco di unità non ha righe da saltare</translation>
    </message>
    <message>
        <source>Row %1 is not offered in this run; the log says it was skipped</source>
        <translation>La riga %1 non è proposta in questa serie; il registro dice che è stata saltata</translation>
    </message>
    <message>
        <source>Select a waiting row</source>
        <translation>Selezionare una riga in attesa</translation>
    </message>
    <message>
        <source>The row is in progress</source>
        <translation>La riga è in corso</translation>
    </message>
    <message>
        <source>The row is verified already</source>
        <translation>La riga è già verificata</translation>
    </message>
    <message>
        <source>The row failed: this run does not offer it again</source>
        <translation>La riga non è riuscita: questa serie non la ripropone</translation>
    </message>
    <message>
        <source>The row is skipped already</source>
        <translation>La riga è già saltata</translation>
    </message>
    <message>
        <source>The row waits for the unit whose write was interrupted</source>
        <translation>La riga attende l&apos;unità la cui scrittura è stata interrotta</translation>
    </message>
    <message>
        <source>%1: the log cannot be shown</source>
        <translation>%1: impossibile mostrare il registro</translation>
    </message>
    <message>
        <source>A run is in progress. Stop it and close the window?
A unit being written is finished first; nothing in the log is lost.</source>
        <translation>Una serie è in corso. Fermarla e chiudere la finestra?
Un&apos;unità in scrittura viene prima completata; nel registro non si perde nulla.</translation>
    </message>
    <message>
        <source>Unit %1: %p%</source>
        <translation>Unità %1: %p%</translation>
    </message>
    <message>
        <source>%1 at slot %2</source>
        <translation>%1 allo slot %2</translation>
    </message>
    <message>
        <source>%1, address %2</source>
        <translation>%1, indirizzo %2</translation>
    </message>
    <message>
        <source>%1
Backup: %2</source>
        <translation>%1
Copia di sicurezza: %2</translation>
    </message>
    <message>
        <source>Some rows were left half written. Start again on the same run folder and connect each of these units to finish them:

%1</source>
        <translation>Alcune righe sono rimaste scritte a metà. Avviare di nuovo sulla stessa cartella della serie e collegare ciascuna di queste unità per completarle:

%1</translation>
    </message>
    <message>
        <source>the template</source>
        <translation>il modello</translation>
    </message>
    <message>
        <source>The ports change before a run only</source>
        <translation>Le porte si cambiano solo prima di una serie</translation>
    </message>
    <message>
        <source>The port chosen beside programs units too, side by side with the others</source>
        <translation>Anche la porta scelta accanto programma unità, fianco a fianco con le altre</translation>
    </message>
    <message>
        <source>No other serial port is connected</source>
        <translation>Nessun&apos;altra porta seriale è collegata</translation>
    </message>
    <message>
        <source>&amp;Go on</source>
        <translation>Pr&amp;osegui</translation>
    </message>
    <message>
        <source>&amp;Resume</source>
        <translation>Ripre&amp;ndi</translation>
    </message>
</context>
<context>
    <name>ChannelPlan</name>
    <message>
        <source>Band %1%2%3–%4 MHz</source>
        <translation>Banda %1%2%3–%4 MHz</translation>
    </message>
    <message>
        <source>Band %1 (unknown)</source>
        <translation>Banda %1 (sconosciuta)</translation>
    </message>
    <message>
        <source>spacing %1 (unknown)</source>
        <translation>spaziatura %1 (sconosciuta)</translation>
    </message>
</context>
<context>
    <name>CommissioningSheet</name>
    <message>
        <source>K-NET-7 radio modem: commissioning sheet</source>
        <translation>Radiomodem K-NET-7: verbale di messa in servizio</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Etichetta</translation>
    </message>
    <message>
        <source>Own Address</source>
        <translation>Indirizzo proprio</translation>
    </message>
    <message>
        <source>System Code</source>
        <translation>Codice di sistema</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modello</translation>
    </message>
    <message>
        <source>Operating mode</source>
        <translation>Modalità operativa</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Ruolo</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>Banda</translation>
    </message>
    <message>
        <source>Channel spacing</source>
        <translation>Spaziatura canali</translation>
    </message>
    <message>
        <source>RX %1   TX %2</source>
        <translation>RX %1   TX %2</translation>
    </message>
    <message>
        <source>Channel %1</source>
        <translation>Canale %1</translation>
    </message>
    <message>
        <source>off (%1)</source>
        <translation>disattivato (%1)</translation>
    </message>
    <message>
        <source>Node</source>
        <translation>Nodo</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Destinazione</translation>
    </message>
    <message>
        <source>Verification</source>
        <translation>Verifica</translation>
    </message>
    <message>
        <source>Not verified on a unit</source>
        <translation>Non verificata su un&apos;unità</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Postazione</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Utente</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Origine</translation>
    </message>
    <message>
        <source>Sheet made</source>
        <translation>Data del verbale</translation>
    </message>
    <message>
        <source>history record %1</source>
        <translation>registrazione %1 dello storico</translation>
    </message>
    <message>
        <source>, batch run %1</source>
        <translation>, programmazione in serie %1</translation>
    </message>
    <message>
        <source>, row %1</source>
        <translation>, riga %1</translation>
    </message>
    <message>
        <source>, unit %1</source>
        <translation>, unità %1</translation>
    </message>
    <message>
        <source>Verified: the unit held it already (read and compared)</source>
        <translation>Verificata: l&apos;unità la conteneva già (letta e confrontata)</translation>
    </message>
    <message>
        <source>Verified: written, read back and compared</source>
        <translation>Verificata: scritta, riletta e confrontata</translation>
    </message>
    <message>
        <source>Written, not read back</source>
        <translation>Scritta, non riletta</translation>
    </message>
    <message>
        <source>Verified: the unit holds it (read and compared)</source>
        <translation>Verificata: l&apos;unità la contiene (letta e confrontata)</translation>
    </message>
    <message>
        <source>Read from the unit</source>
        <translation>Letta dall&apos;unità</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unità</translation>
    </message>
    <message>
        <source>Channels</source>
        <translation>Canali</translation>
    </message>
    <message>
        <source>Routing table (%1 entries)</source>
        <translation>Tabella di instradamento (%1 voci)</translation>
    </message>
    <message>
        <source>Routing table: no entries</source>
        <translation>Tabella di instradamento: nessuna voce</translation>
    </message>
    <message>
        <source>Routing table: %1 entries</source>
        <translation>Tabella di instradamento: %1 voci</translation>
    </message>
    <message>
        <source>page %1 of %2</source>
        <translation>pagina %1 di %2</translation>
    </message>
</context>
<context>
    <name>CompareWindow</name>
    <message>
        <source>Compare with</source>
        <translation>Confronta con</translation>
    </message>
    <message>
        <source>Compare the form with:</source>
        <translation>Confronta il modulo con:</translation>
    </message>
    <message>
        <source>&amp;File...</source>
        <translation>&amp;File...</translation>
    </message>
    <message>
        <source>The &amp;unit</source>
        <translation>L&apos;&amp;unità</translation>
    </message>
    <message>
        <source>Choose a file, or the unit on the link.</source>
        <translation>Scegliere un file, oppure l&apos;unità sul collegamento.</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valore</translation>
    </message>
    <message>
        <source>On the form</source>
        <translation>Nel modulo</translation>
    </message>
    <message>
        <source>Other</source>
        <translation>Altro</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Reading the unit...</source>
        <translation>Lettura dell&apos;unità...</translation>
    </message>
    <message>
        <source>Reading the unit... %1 / %2 bytes</source>
        <translation>Lettura dell&apos;unità... %1 / %2 byte</translation>
    </message>
</context>
<context>
    <name>ConfigDiff</name>
    <message>
        <source>none</source>
        <translation>nessuno</translation>
    </message>
    <message>
        <source>System Code %1, Digipeaters %2, Target %3</source>
        <translation>Codice di sistema %1, Digipeater %2, Destinazione %3</translation>
    </message>
    <message>
        <source>System Code</source>
        <translation>Codice di sistema</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Destinazione</translation>
    </message>
    <message>
        <source>Digipeater %1</source>
        <translation>Digipeater %1</translation>
    </message>
    <message>
        <source>Node Address %1</source>
        <translation>Indirizzo nodo %1</translation>
    </message>
    <message>
        <source>%1 added: %2</source>
        <translation>%1 aggiunto: %2</translation>
    </message>
    <message>
        <source>%1 removed: %2</source>
        <translation>%1 rimosso: %2</translation>
    </message>
    <message>
        <source>Order of the entries</source>
        <translation>Ordine delle voci</translation>
    </message>
    <message>
        <source>Order of the entries: the same entries at other positions, or other bytes in free entries</source>
        <translation>Ordine delle voci: le stesse voci in altre posizioni, o altri byte nelle voci libere</translation>
    </message>
    <message>
        <source>Page 1</source>
        <translation>Pagina 1</translation>
    </message>
    <message>
        <source>Page 2</source>
        <translation>Pagina 2</translation>
    </message>
    <message>
        <source>Routing table</source>
        <translation>Tabella di instradamento</translation>
    </message>
    <message>
        <source>%1: differs (values hidden)</source>
        <translation>%1: diverso (valori nascosti)</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Contatore</translation>
    </message>
    <message>
        <source>Channel bits (not on the form)</source>
        <translation>Bit dei canali (non nel modulo)</translation>
    </message>
    <message>
        <source>set by the form: %1</source>
        <translation>impostato dal modulo: %1</translation>
    </message>
    <message>
        <source>In the file</source>
        <translation>Nel file</translation>
    </message>
    <message>
        <source>In the unit</source>
        <translation>Nell&apos;unità</translation>
    </message>
    <message>
        <source>the unit on %1</source>
        <translation>l&apos;unità su %1</translation>
    </message>
    <message>
        <source>The form and %1 hold the same configuration.</source>
        <translation>Il modulo e %1 contengono la stessa configurazione.</translation>
    </message>
    <message>
        <source>1 difference between the form and %1:</source>
        <translation>1 differenza tra il modulo e %1:</translation>
    </message>
    <message>
        <source>%1 differences between the form and %2:</source>
        <translation>%1 differenze tra il modulo e %2:</translation>
    </message>
    <message>
        <source>Turn ON the link first to compare with the unit.</source>
        <translation>Attivare prima il collegamento per confrontare con l&apos;unità.</translation>
    </message>
    <message>
        <source>The link is busy: compare with the unit when it is idle.</source>
        <translation>Il collegamento è occupato: confrontare con l&apos;unità quando è libero.</translation>
    </message>
</context>
<context>
    <name>ConfigHistory</name>
    <message>
        <source>Edit %1</source>
        <translation>Modifica %1</translation>
    </message>
    <message>
        <source>Edit Routing Table</source>
        <translation>Modifica tabella di instradamento</translation>
    </message>
    <message>
        <source>Edit</source>
        <translation>Modifica</translation>
    </message>
</context>
<context>
    <name>CounterTexts</name>
    <message>
        <source>Writing new Counter value</source>
        <translation>Scrittura del nuovo valore del contatore</translation>
    </message>
    <message>
        <source>The Counter has been correctly updated. Read configuration to verify</source>
        <translation>Il contatore è stato aggiornato correttamente. Leggere la configurazione per verificare</translation>
    </message>
    <message>
        <source>No answer from radiomodem ; is the radiomodem in configuration ?</source>
        <translation>Nessuna risposta dal radiomodem ; il radiomodem è in configurazione ?</translation>
    </message>
    <message>
        <source>Incorrect Response from radiomodem</source>
        <translation>Risposta errata dal radiomodem</translation>
    </message>
    <message>
        <source>Only numbers are allowed</source>
        <translation>Sono ammessi solo numeri</translation>
    </message>
    <message>
        <source>Maximum allowed value is 4294967295</source>
        <translation>Il valore massimo consentito è 4294967295</translation>
    </message>
    <message>
        <source>You&apos;re going to change the value of COUNTER, are you sure?</source>
        <translation>Si sta per cambiare il valore del CONTATORE, confermare?</translation>
    </message>
    <message>
        <source>Writing new value on Counter</source>
        <translation>Scrittura del nuovo valore nel contatore</translation>
    </message>
</context>
<context>
    <name>CounterWrite</name>
    <message>
        <source>Counter Write</source>
        <translation>Scrittura contatore</translation>
    </message>
    <message>
        <source>New counter value</source>
        <translation>Nuovo valore del contatore</translation>
    </message>
    <message>
        <source>Write new value</source>
        <translation>Scrivi nuovo valore</translation>
    </message>
    <message>
        <source>Clear field</source>
        <translation>Cancella campo</translation>
    </message>
    <message>
        <source>Exit without write</source>
        <translation>Esci senza scrivere</translation>
    </message>
</context>
<context>
    <name>DiagnosticTexts</name>
    <message>
        <source>Value out of range. Check the board !</source>
        <translation>Valore fuori intervallo. Controllare la scheda !</translation>
    </message>
    <message>
        <source>Another Input is active. Check the board !</source>
        <translation>È attivo un altro ingresso. Controllare la scheda !</translation>
    </message>
    <message>
        <source>Another Output is active. Check the board !</source>
        <translation>È attiva un&apos;altra uscita. Controllare la scheda !</translation>
    </message>
    <message>
        <source>Error on VRef calibration. Check the board !</source>
        <translation>Errore nella taratura di VRef. Controllare la scheda !</translation>
    </message>
    <message>
        <source>Pulse number error. Check the board !</source>
        <translation>Errore nel numero di impulsi. Controllare la scheda !</translation>
    </message>
    <message>
        <source>On first step one Output is active. Check the board !</source>
        <translation>Al primo passo un&apos;uscita è attiva. Controllare la scheda !</translation>
    </message>
    <message>
        <source>On last step one Output is active. Check the board !</source>
        <translation>All&apos;ultimo passo un&apos;uscita è attiva. Controllare la scheda !</translation>
    </message>
    <message>
        <source>Full scale calibration error. Check the board !</source>
        <translation>Errore nella taratura di fondo scala. Controllare la scheda !</translation>
    </message>
    <message>
        <source>Erroneous number of byte on receive. Expected 4 byte, received %1 byte</source>
        <translation>Numero di byte ricevuti errato. Attesi 4 byte, ricevuti %1 byte</translation>
    </message>
    <message>
        <source>The test is ended with %1 errors</source>
        <translation>Il test è terminato con %1 errori</translation>
    </message>
    <message>
        <source>Test command without response: check the serial connection</source>
        <translation>Comando di test senza risposta: controllare il collegamento seriale</translation>
    </message>
    <message>
        <source>The fourth byte is not CR</source>
        <translation>Il quarto byte non è CR</translation>
    </message>
    <message>
        <source>Unknow function number. Not supported in this version. (DiagRxResponse)</source>
        <translation>Numero di funzione sconosciuto. Non supportato in questa versione. (DiagRxResponse)</translation>
    </message>
    <message>
        <source>Erroneous sub-function number. Not supported in this version</source>
        <translation>Numero di sottofunzione errato. Non supportato in questa versione</translation>
    </message>
    <message>
        <source>Response not from test board. Check communication on test board !</source>
        <translation>Risposta non proveniente dalla scheda di test. Controllare la comunicazione con la scheda di test !</translation>
    </message>
    <message>
        <source>OK, the test is ended without errors</source>
        <translation>OK, il test è terminato senza errori</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Configuration files (*.rmn);;All files (*)</source>
        <translation>File di configurazione (*.rmn);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Open configuration</source>
        <translation>Apri configurazione</translation>
    </message>
    <message>
        <source>Save configuration as</source>
        <translation>Salva configurazione con nome</translation>
    </message>
    <message>
        <source>Open configurations</source>
        <translation>Apri configurazioni</translation>
    </message>
    <message>
        <source>File Already Existing, OVERWRITE ?</source>
        <translation>Il file esiste già, SOVRASCRIVERE ?</translation>
    </message>
    <message>
        <source>File Overwrite</source>
        <translation>Sovrascrittura file</translation>
    </message>
</context>
<context>
    <name>ExitQuestion</name>
    <message>
        <source>Serial port</source>
        <translation>Porta seriale</translation>
    </message>
    <message>
        <source>Yes saves these to a file you name.</source>
        <translation>Sì le salva in un file a cui dare un nome.</translation>
    </message>
    <message>
        <source>Yes saves these to %1.</source>
        <translation>Sì le salva in %1.</translation>
    </message>
    <message>
        <source>Link test log of %1 cycles: not saved by Yes (Cancel, then &quot;Save log...&quot; on the Link Test page, keeps it)</source>
        <translation>Registro del test di collegamento di %1 cicli: Sì non lo salva (Annulla, poi &quot;Salva registro...&quot; nella pagina Test collegamento, lo conserva)</translation>
    </message>
</context>
<context>
    <name>Fields</name>
    <message>
        <source>Maximum allowed value: %1</source>
        <translation>Valore massimo consentito: %1</translation>
    </message>
    <message>
        <source>Incorrect Parameter, allowed value: 1200,2400,4800,9600,19200,38400,57600</source>
        <translation>Parametro errato, valori consentiti: 1200,2400,4800,9600,19200,38400,57600</translation>
    </message>
    <message>
        <source>Frequency Input Error</source>
        <translation>Errore di immissione della frequenza</translation>
    </message>
    <message>
        <source>Only numbers are allowed</source>
        <translation>Sono ammessi solo numeri</translation>
    </message>
    <message>
        <source>For this sub-band the maximum allowed frequency is %1</source>
        <translation>Per questa sottobanda la frequenza massima consentita è %1</translation>
    </message>
    <message>
        <source>For this sub-band the minimum allowed frequency is %1</source>
        <translation>Per questa sottobanda la frequenza minima consentita è %1</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>K-NET-7 Setup</source>
        <translation>Configurazione K-NET-7</translation>
    </message>
    <message>
        <source>          Active file: %1</source>
        <translation>          File attivo: %1</translation>
    </message>
    <message>
        <source>Configuration has changed. Save to File before opening another ?</source>
        <translation>La configurazione è cambiata. Salvarla su file prima di aprirne un&apos;altra ?</translation>
    </message>
    <message>
        <source>Change in configuration data</source>
        <translation>Modifica dei dati di configurazione</translation>
    </message>
    <message>
        <source>%1

This file is no longer there. It has been removed from the recent files.</source>
        <translation>%1

Questo file non esiste più. È stato tolto dai file recenti.</translation>
    </message>
    <message>
        <source>Recent Files</source>
        <translation>File recenti</translation>
    </message>
    <message>
        <source>Unknow Extension</source>
        <translation>Estensione sconosciuta</translation>
    </message>
    <message>
        <source>File Error</source>
        <translation>Errore file</translation>
    </message>
    <message>
        <source>Bad data file format</source>
        <translation>Formato del file dati errato</translation>
    </message>
    <message>
        <source>Data File Error</source>
        <translation>Errore file dati</translation>
    </message>
    <message>
        <source>read from the unit on %1, not saved</source>
        <translation>letta dall&apos;unità su %1, non salvata</translation>
    </message>
    <message>
        <source>%1.  Protected disk ?</source>
        <translation>%1.  Disco protetto ?</translation>
    </message>
    <message>
        <source>Configuration has changed. Save to File ?</source>
        <translation>La configurazione è cambiata. Salvarla su file ?</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>K-NET-7 Setup</source>
        <translation>Configurazione K-NET-7</translation>
    </message>
    <message>
        <source>Page 1</source>
        <translation>Pagina 1</translation>
    </message>
    <message>
        <source>Mirror</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>?</source>
        <translation>?</translation>
    </message>
    <message>
        <source>Help on this operating mode</source>
        <translation>Guida a questa modalità operativa</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>Slave</translation>
    </message>
    <message>
        <source>Output Analog Supply</source>
        <translation>Alim. uscita analogica</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Cycle Update</source>
        <translation>Ciclo aggiornamento</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Secondi</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuti</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Ore</translation>
    </message>
    <message>
        <source>Sensor Stab.Time</source>
        <translation>T. stab. sensore</translation>
    </message>
    <message>
        <source>× 100 ms</source>
        <translation>× 100 ms</translation>
    </message>
    <message>
        <source>Modbus Low Energy</source>
        <translation>Modbus Low Energy</translation>
    </message>
    <message>
        <source>Node Supply 18V</source>
        <translation>Alim. nodo 18V</translation>
    </message>
    <message>
        <source>Master unit quantity</source>
        <translation>Numero unità Master</translation>
    </message>
    <message>
        <source>Modbus Timeout</source>
        <translation>Timeout Modbus</translation>
    </message>
    <message>
        <source>Ext. Node Address</source>
        <translation>Indirizzo nodo est.</translation>
    </message>
    <message>
        <source>node/sens. S.Time</source>
        <translation>T. stab. nodo/sens.</translation>
    </message>
    <message>
        <source>Starting Address</source>
        <translation>Indirizzo iniziale</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Quantità</translation>
    </message>
    <message>
        <source>Modbus Standard</source>
        <translation>Modbus Standard</translation>
    </message>
    <message>
        <source>Analog Supply 18V</source>
        <translation>Alim. analogica 18V</translation>
    </message>
    <message>
        <source>Int. Node Address</source>
        <translation>Indirizzo nodo int.</translation>
    </message>
    <message>
        <source>Ext node boot Time</source>
        <translation>T. avvio nodo est.</translation>
    </message>
    <message>
        <source>Radiomodem</source>
        <translation>Radiomodem</translation>
    </message>
    <message>
        <source>K-NET-7</source>
        <translation>K-NET-7</translation>
    </message>
    <message>
        <source>Turn ON</source>
        <translation>Attiva</translation>
    </message>
    <message>
        <source>&amp;Read</source>
        <translation>&amp;Lettura</translation>
    </message>
    <message>
        <source>&amp;Write</source>
        <translation>&amp;Scrittura</translation>
    </message>
    <message>
        <source>Load &amp;Default</source>
        <translation>&amp;Predefiniti</translation>
    </message>
    <message>
        <source>&amp;Next Page</source>
        <translation>&amp;Avanti</translation>
    </message>
    <message>
        <source>Lab Options</source>
        <translation>Opzioni laboratorio</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>Page 2</source>
        <translation>Pagina 2</translation>
    </message>
    <message>
        <source>RTX Frequency + Agility + LBT</source>
        <translation>Frequenze RTX + Agilità + LBT</translation>
    </message>
    <message>
        <source>RX (MHz)</source>
        <translation>RX (MHz)</translation>
    </message>
    <message>
        <source>TX (MHz)</source>
        <translation>TX (MHz)</translation>
    </message>
    <message>
        <source>Ch 1</source>
        <translation>Can 1</translation>
    </message>
    <message>
        <source>869.40625</source>
        <translation>869.40625</translation>
    </message>
    <message>
        <source>Ch 2</source>
        <translation>Can 2</translation>
    </message>
    <message>
        <source>Ch 3</source>
        <translation>Can 3</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Collega</translation>
    </message>
    <message>
        <source>LBT (listen before talk)</source>
        <translation>LBT (Listen Before Talk)</translation>
    </message>
    <message>
        <source>RF Power</source>
        <translation>Potenza RF</translation>
    </message>
    <message>
        <source>Low power</source>
        <translation>Bassa</translation>
    </message>
    <message>
        <source>Mid power</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>High power</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Encryption</source>
        <translation>Crittografia</translation>
    </message>
    <message>
        <source>AES 128</source>
        <translation>AES 128</translation>
    </message>
    <message>
        <source>AES Key</source>
        <translation>Chiave AES</translation>
    </message>
    <message>
        <source>I/O LEDs</source>
        <translation>LED I/O</translation>
    </message>
    <message>
        <source>Always on</source>
        <translation>Sempre accesi</translation>
    </message>
    <message>
        <source>On button press</source>
        <translation>A tasto premuto</translation>
    </message>
    <message>
        <source>Diagnostic</source>
        <translation>Diagnostica</translation>
    </message>
    <message>
        <source>Append diagnostic data to DTE frames</source>
        <translation>Dati diagnostici nei frame al DTE</translation>
    </message>
    <message>
        <source>Addresses</source>
        <translation>Indirizzi</translation>
    </message>
    <message>
        <source>Own Address</source>
        <translation>Indirizzo proprio</translation>
    </message>
    <message>
        <source>Target Address</source>
        <translation>Indirizzo destinazione</translation>
    </message>
    <message>
        <source>Routing Table</source>
        <translation>Instradamento</translation>
    </message>
    <message>
        <source>Addressing</source>
        <translation>Indirizzamento</translation>
    </message>
    <message>
        <source>Use last RX address for TX</source>
        <translation>Ultimo indirizzo RX per TX</translation>
    </message>
    <message>
        <source>Address from DTE</source>
        <translation>Indirizzo dal DTE</translation>
    </message>
    <message>
        <source>Broadcasting</source>
        <translation>Broadcast</translation>
    </message>
    <message>
        <source>Address to DTE</source>
        <translation>Indirizzo al DTE</translation>
    </message>
    <message>
        <source>Acknowledge</source>
        <translation>Conferma (ACK)</translation>
    </message>
    <message>
        <source>Packet ACK</source>
        <translation>ACK pacchetto</translation>
    </message>
    <message>
        <source>NAK to DTE</source>
        <translation>NAK al DTE</translation>
    </message>
    <message>
        <source>Repetitions</source>
        <translation>Ripetizioni</translation>
    </message>
    <message>
        <source>Repetitions to Slave</source>
        <translation>Ripetizioni verso Slave</translation>
    </message>
    <message>
        <source>Counter</source>
        <translation>Contatore</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Valore</translation>
    </message>
    <message>
        <source>Set Counter</source>
        <translation>Imposta contatore</translation>
    </message>
    <message>
        <source>Serial Port</source>
        <translation>Porta seriale</translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation>Velocità (baud)</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parità</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nessuna</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Pari</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Dispari</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interfaccia</translation>
    </message>
    <message>
        <source>RS-485</source>
        <translation>RS-485</translation>
    </message>
    <message>
        <source>RS-232</source>
        <translation>RS-232</translation>
    </message>
    <message>
        <source>Hardware flow control (RS-232)</source>
        <translation>Controllo di flusso hardware (RS-232)</translation>
    </message>
    <message>
        <source>DTE Timeout</source>
        <translation>Timeout DTE</translation>
    </message>
    <message>
        <source>Power Save</source>
        <translation>Risparmio energetico</translation>
    </message>
    <message>
        <source>OFF time</source>
        <translation>Tempo OFF</translation>
    </message>
    <message>
        <source>× 10 ms</source>
        <translation>× 10 ms</translation>
    </message>
    <message>
        <source>Reactivation time</source>
        <translation>Tempo riattivazione</translation>
    </message>
    <message>
        <source>Safety Timer</source>
        <translation>Timer di sicurezza</translation>
    </message>
    <message>
        <source>Interval</source>
        <translation>Intervallo</translation>
    </message>
    <message>
        <source>Output relays on expiry</source>
        <translation>Relè delle uscite alla scadenza</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Chiusi</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Aperti</translation>
    </message>
    <message>
        <source>Analog</source>
        <translation>Analogica</translation>
    </message>
    <message>
        <source>Link Test</source>
        <translation>Test collegamento</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>Recent &amp;Files</source>
        <translation>File &amp;recenti</translation>
    </message>
    <message>
        <source>&amp;Options</source>
        <translation>&amp;Opzioni</translation>
    </message>
    <message>
        <source>&amp;Model</source>
        <translation>&amp;Modello</translation>
    </message>
    <message>
        <source>&amp;Canalization</source>
        <translation>&amp;Spaziatura canali</translation>
    </message>
    <message>
        <source>&amp;Band selector</source>
        <translation>Selezione &amp;banda</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Lingua</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Visualizza</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Aiuto</translation>
    </message>
    <message>
        <source>Ctrl+O</source>
        <translation>Ctrl+O</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>&amp;Apri</translation>
    </message>
    <message>
        <source>Ctrl+S</source>
        <translation>Ctrl+S</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Salva</translation>
    </message>
    <message>
        <source>Ctrl+Shift+S</source>
        <translation>Ctrl+Shift+S</translation>
    </message>
    <message>
        <source>Save &amp;As</source>
        <translation>Salva &amp;con nome</translation>
    </message>
    <message>
        <source>Open network...</source>
        <translation>Apri rete...</translation>
    </message>
    <message>
        <source>Export routing table...</source>
        <translation>Esporta tabella di instradamento...</translation>
    </message>
    <message>
        <source>Program many units...</source>
        <translation>Programma più unità...</translation>
    </message>
    <message>
        <source>Import routing table...</source>
        <translation>Importa tabella di instradamento...</translation>
    </message>
    <message>
        <source>Ctrl+Q</source>
        <translation>Ctrl+Q</translation>
    </message>
    <message>
        <source>&amp;Exit</source>
        <translation>&amp;Esci</translation>
    </message>
    <message>
        <source>System</source>
        <translation>Sistema</translation>
    </message>
    <message>
        <source>&amp;Verify after write</source>
        <translation>&amp;Verifica dopo la scrittura</translation>
    </message>
    <message>
        <source>Back &amp;up the unit before writing</source>
        <translation>Copia di sic&amp;urezza dell&apos;unità prima di scrivere</translation>
    </message>
    <message>
        <source>Compare with...</source>
        <translation>Confronta con...</translation>
    </message>
    <message>
        <source>Line monitor</source>
        <translation>Monitor di linea</translation>
    </message>
    <message>
        <source>Ctrl+M</source>
        <translation>Ctrl+M</translation>
    </message>
    <message>
        <source>&amp;Messages</source>
        <translation>&amp;Messaggi</translation>
    </message>
    <message>
        <source>Sorvik</source>
        <translation>Sorvik</translation>
    </message>
    <message>
        <source>Lumet</source>
        <translation>Lumet</translation>
    </message>
    <message>
        <source>&amp;Serial port selector</source>
        <translation>Selezione &amp;porta seriale</translation>
    </message>
    <message>
        <source>12.5 KHz (4800 bps)</source>
        <translation>12.5 KHz (4800 bps)</translation>
    </message>
    <message>
        <source>25 KHz    (9600 bps)</source>
        <translation>25 KHz    (9600 bps)</translation>
    </message>
    <message>
        <source>50 KHz    (19200 bps)</source>
        <translation>50 KHz    (19200 bps)</translation>
    </message>
    <message>
        <source>Bands specification by ERC RECOMMENDATION 70-03</source>
        <translation>Bande secondo la RACCOMANDAZIONE ERC 70-03</translation>
    </message>
    <message>
        <source>863.000 - 870.000 MHz - P 25mW - Non specific use - D.C. &lt;= 0.1% or LBT + AFA</source>
        <translation>863.000 - 870.000 MHz - P 25mW - Uso non specifico - D.C. &lt;= 0.1% o LBT + AFA</translation>
    </message>
    <message>
        <source>868.000 - 868.600 MHz - P 25mW - Non specific use - D.C. &lt;= 1% or LBT + AFA</source>
        <translation>868.000 - 868.600 MHz - P 25mW - Uso non specifico - D.C. &lt;= 1% o LBT + AFA</translation>
    </message>
    <message>
        <source>868.700 - 869.200 MHz - P 25mW - Non specific use - D.C. &lt;= 0.1% or LBT + AFA</source>
        <translation>868.700 - 869.200 MHz - P 25mW - Uso non specifico - D.C. &lt;= 0.1% o LBT + AFA</translation>
    </message>
    <message>
        <source>869.400 - 869.650 MHz - P 500mW - Non specific use - D.C. &lt;= 10% or LBT + AFA</source>
        <translation>869.400 - 869.650 MHz - P 500mW - Uso non specifico - D.C. &lt;= 10% o LBT + AFA</translation>
    </message>
    <message>
        <source>869.700 - 870.000 MHz - P 5mW - Non specific use - No requirement</source>
        <translation>869.700 - 870.000 MHz - P 5mW - Uso non specifico - Nessun requisito</translation>
    </message>
    <message>
        <source>870.000 - 876.000 MHz - P 25mW - Non specific use - D.C. &lt;= 1% or LBT + AFA</source>
        <translation>870.000 - 876.000 MHz - P 25mW - Uso non specifico - D.C. &lt;= 1% o LBT + AFA</translation>
    </message>
    <message>
        <source>870.000 - 875.800 MHz - P 25mW - Non specific use - D.C. &lt;= 1% or LBT + AFA</source>
        <translation>870.000 - 875.800 MHz - P 25mW - Uso non specifico - D.C. &lt;= 1% o LBT + AFA</translation>
    </message>
    <message>
        <source>&amp;Index   F1</source>
        <translation>&amp;Indice   F1</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Informazioni</translation>
    </message>
    <message>
        <source>Channel Spacing</source>
        <translation>Spaziatura canali</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>Banda</translation>
    </message>
    <message>
        <source>Load Default</source>
        <translation>Carica predefiniti</translation>
    </message>
    <message>
        <source>Import Routing Table</source>
        <translation>Importa tabella di instradamento</translation>
    </message>
    <message>
        <source>The window will speak the language chosen from the next start of the program.</source>
        <translation>La finestra userà la lingua scelta dal prossimo avvio del programma.</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Lingua</translation>
    </message>
    <message>
        <source>Wait - the port is in use</source>
        <translation>Attendere - la porta è in uso</translation>
    </message>
    <message>
        <source>Open network</source>
        <translation>Apri rete</translation>
    </message>
    <message>
        <source>A read from the radio modem is running</source>
        <translation>È in corso una lettura dal radiomodem</translation>
    </message>
    <message>
        <source>A write to the radio modem is running</source>
        <translation>È in corso una scrittura sul radiomodem</translation>
    </message>
    <message>
        <source>A counter write to the radio modem is running</source>
        <translation>È in corso una scrittura del contatore sul radiomodem</translation>
    </message>
    <message>
        <source>The link test is running</source>
        <translation>È in corso il test di collegamento</translation>
    </message>
    <message>
        <source>%1 (%2 of %3 bytes)</source>
        <translation>%1 (%2 di %3 byte)</translation>
    </message>
    <message>
        <source>%1.

Yes: wait for its end, then leave.
No: stop it now and leave.
Cancel: stay.</source>
        <translation>%1.

Sì: attende la fine, poi esce.
No: la interrompe subito ed esce.
Annulla: resta.</translation>
    </message>
    <message>
        <source>Leaving while the link works</source>
        <translation>Uscita durante un lavoro sul collegamento</translation>
    </message>
    <message>
        <source>Leaving as soon as it has ended</source>
        <translation>Uscita appena terminato</translation>
    </message>
    <message>
        <source>The write was stopped after %1 of %2 bytes. The radio modem now holds a partly written configuration: write it again before the unit is used.</source>
        <translation>La scrittura è stata interrotta dopo %1 di %2 byte. Il radiomodem contiene ora una configurazione scritta solo in parte: scriverla di nuovo prima di usare l&apos;unità.</translation>
    </message>
    <message>
        <source>Write stopped</source>
        <translation>Scrittura interrotta</translation>
    </message>
    <message>
        <source>Stop the link test before choosing another mode</source>
        <translation>Fermare il test di collegamento prima di scegliere un&apos;altra modalità</translation>
    </message>
    <message>
        <source>Mode Choice</source>
        <translation>Scelta modalità</translation>
    </message>
    <message>
        <source>Node Address</source>
        <translation>Indirizzo nodo</translation>
    </message>
    <message>
        <source>Commissioning sheet...</source>
        <translation>Verbale di messa in servizio...</translation>
    </message>
    <message>
        <source>Print commissioning sheet...</source>
        <translation>Stampa verbale di messa in servizio...</translation>
    </message>
    <message>
        <source>Unit history</source>
        <translation>Storico unità</translation>
    </message>
    <message>
        <source>History...</source>
        <translation>Storico...</translation>
    </message>
</context>
<context>
    <name>Form2</name>
    <message>
        <source>Serial port selector</source>
        <translation>Selezione porta seriale</translation>
    </message>
    <message>
        <source>Serial port of the radio modem:</source>
        <translation>Porta seriale del radiomodem:</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
</context>
<context>
    <name>Form3</name>
    <message>
        <source>About Radiomodem Configurator</source>
        <translation>Informazioni su Radiomodem Configurator</translation>
    </message>
    <message>
        <source>K-NET-7</source>
        <translation>K-NET-7</translation>
    </message>
    <message>
        <source>Radiomodem Configurator</source>
        <translation>Radiomodem Configurator</translation>
    </message>
    <message>
        <source>Reads, edits and writes the configuration of the K-NET-7 radio modem over a serial line, and keeps configurations in .rmn files.</source>
        <translation>Legge, modifica e scrive la configurazione del radiomodem K-NET-7 su una linea seriale, e conserva le configurazioni in file .rmn.</translation>
    </message>
    <message>
        <source>The user manual: Help &gt; Index, or F1 in the main window.</source>
        <translation>Il manuale utente: Aiuto &gt; Indice, oppure F1 nella finestra principale.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Versione %1</translation>
    </message>
    <message>
        <source>Qt %1 (built with Qt %2)</source>
        <translation>Qt %1 (compilato con Qt %2)</translation>
    </message>
    <message>
        <source>Licence: %1</source>
        <translation>Licenza: %1</translation>
    </message>
</context>
<context>
    <name>Form4</name>
    <message>
        <source>Password</source>
        <translation>Password</translation>
    </message>
</context>
<context>
    <name>Form6</name>
    <message>
        <source>Service Operations</source>
        <translation>Operazioni di servizio</translation>
    </message>
    <message>
        <source>OpenComm</source>
        <translation>Apri porta</translation>
    </message>
    <message>
        <source>Close Comm</source>
        <translation>Chiudi porta</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Power Setting</source>
        <translation>Impostazione potenza</translation>
    </message>
    <message>
        <source>Start Power Setting</source>
        <translation>Avvia impostazione potenza</translation>
    </message>
    <message>
        <source>Stop Power Setting</source>
        <translation>Ferma impostazione potenza</translation>
    </message>
    <message>
        <source>Low</source>
        <translation>Bassa</translation>
    </message>
    <message>
        <source>Mid</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>High</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Su</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Giù</translation>
    </message>
    <message>
        <source>LBT Treshold</source>
        <translation>Soglia LBT</translation>
    </message>
    <message>
        <source>Write LBT treshold to EEPROM</source>
        <translation>Scrivi soglia LBT in EEPROM</translation>
    </message>
    <message>
        <source>RSSI before correction (dbm)</source>
        <translation>RSSI prima della correzione (dbm)</translation>
    </message>
    <message>
        <source>RSSI offset (dbm)</source>
        <translation>Offset RSSI (dbm)</translation>
    </message>
    <message>
        <source>RSSI corrected (saved for LBT use)</source>
        <translation>RSSI corretto (salvato per LBT)</translation>
    </message>
    <message>
        <source>RTX  I/O  Test</source>
        <translation>Test  I/O  RTX</translation>
    </message>
    <message>
        <source>Auto Diagnostic</source>
        <translation>Autodiagnosi</translation>
    </message>
    <message>
        <source>Start Auto Diag</source>
        <translation>Avvia autodiagnosi</translation>
    </message>
    <message>
        <source>VRef DigPot</source>
        <translation>VRef DigPot</translation>
    </message>
    <message>
        <source>VBatt 3,7 V</source>
        <translation>VBatt 3,7 V</translation>
    </message>
    <message>
        <source>Switching 4,12 Volt</source>
        <translation>Switching 4,12 Volt</translation>
    </message>
    <message>
        <source>+ 5 Volt</source>
        <translation>+ 5 Volt</translation>
    </message>
    <message>
        <source>+ 18 Volt</source>
        <translation>+ 18 Volt</translation>
    </message>
    <message>
        <source>Pulse counter</source>
        <translation>Contaimpulsi</translation>
    </message>
    <message>
        <source>DAC</source>
        <translation>DAC</translation>
    </message>
    <message>
        <source>ADC</source>
        <translation>ADC</translation>
    </message>
    <message>
        <source>mA</source>
        <translation>mA</translation>
    </message>
    <message>
        <source>In1</source>
        <translation>In1</translation>
    </message>
    <message>
        <source>In2</source>
        <translation>In2</translation>
    </message>
    <message>
        <source>In3</source>
        <translation>In3</translation>
    </message>
    <message>
        <source>In4</source>
        <translation>In4</translation>
    </message>
    <message>
        <source>Out 1 (relè)</source>
        <translation>Out 1 (relè)</translation>
    </message>
    <message>
        <source>Out 2 (relè)</source>
        <translation>Out 2 (relè)</translation>
    </message>
    <message>
        <source>Eeprom r/w test</source>
        <translation>Test lett./scritt. EEPROM</translation>
    </message>
</context>
<context>
    <name>HistoryControls</name>
    <message>
        <source>the service panel was closed before the diagnostic ended: %1</source>
        <translation>il pannello di servizio è stato chiuso prima della fine della diagnostica: %1</translation>
    </message>
    <message>
        <source>the configurator&apos;s form</source>
        <translation>il modulo del configuratore</translation>
    </message>
    <message>
        <source>Commissioning sheet</source>
        <translation>Verbale di messa in servizio</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>Documenti PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Commissioning sheet saved to %1</source>
        <translation>Verbale di messa in servizio salvato in %1</translation>
    </message>
    <message>
        <source>Commissioning sheet printed (%1 pages)</source>
        <translation>Verbale di messa in servizio stampato (%1 pagine)</translation>
    </message>
    <message>
        <source>The commissioning sheet could not be printed</source>
        <translation>Non è stato possibile stampare il verbale di messa in servizio</translation>
    </message>
    <message>
        <source>History: %1</source>
        <translation>Storico: %1</translation>
    </message>
</context>
<context>
    <name>HistoryLocation</name>
    <message>
        <source>off</source>
        <translation>disattivato</translation>
    </message>
    <message>
        <source>the history store %1 holds a password: a command line and the environment are seen by other users of this computer and end up in logs; give the password in ~/.pgpass or PGPASSWORD and leave it out of the URL</source>
        <translation>l&apos;archivio dello storico %1 contiene una password: la riga di comando e l&apos;ambiente sono visibili agli altri utenti di questo computer e finiscono nei log; indicare la password in ~/.pgpass o PGPASSWORD e toglierla dall&apos;URL</translation>
    </message>
    <message>
        <source>the history store %1: a host in [ ] is not closed</source>
        <translation>l&apos;archivio dello storico %1: un host tra [ ] non è chiuso</translation>
    </message>
    <message>
        <source>the history store %1: %2 is no port</source>
        <translation>l&apos;archivio dello storico %1: %2 non è una porta</translation>
    </message>
    <message>
        <source>the history store %1: a URL begins with postgresql://; a file is named by its path</source>
        <translation>l&apos;archivio dello storico %1: un URL inizia con postgresql://; un file si indica con il suo percorso</translation>
    </message>
</context>
<context>
    <name>HistoryOptions</name>
    <message>
        <source>History</source>
        <translation>Storico</translation>
    </message>
    <message>
        <source>Where every operation on a unit is recorded: empty for the file on this PC, or a shared PostgreSQL store (postgresql://user@host:port/database; the password in ~/.pgpass, never here)</source>
        <translation>Dove viene registrata ogni operazione su un&apos;unità: vuoto per il file su questo PC, oppure un archivio PostgreSQL condiviso (postgresql://utente@host:porta/database; la password in ~/.pgpass, mai qui)</translation>
    </message>
    <message>
        <source>Record &amp;nothing</source>
        <translation>&amp;Non registrare nulla</translation>
    </message>
    <message>
        <source>&amp;Keep AES keys in the stored configurations (masked otherwise)</source>
        <translation>&amp;Conserva le chiavi AES nelle configurazioni registrate (altrimenti mascherate)</translation>
    </message>
    <message>
        <source>%1 is set for this program: it names the store, and the store chosen here is used only without it.</source>
        <translation>%1 è impostata per questo programma: indica l&apos;archivio, e l&apos;archivio scelto qui viene usato solo in sua assenza.</translation>
    </message>
</context>
<context>
    <name>HistoryRecord</name>
    <message>
        <source>read</source>
        <translation>lettura</translation>
    </message>
    <message>
        <source>write</source>
        <translation>scrittura</translation>
    </message>
    <message>
        <source>verify</source>
        <translation>verifica</translation>
    </message>
    <message>
        <source>batch</source>
        <translation>serie</translation>
    </message>
    <message>
        <source>linktest</source>
        <translation>test collegamento</translation>
    </message>
    <message>
        <source>diag</source>
        <translation>diagnostica</translation>
    </message>
    <message>
        <source>counter</source>
        <translation>contatore</translation>
    </message>
    <message>
        <source>success</source>
        <translation>riuscita</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>fallita</translation>
    </message>
    <message>
        <source>differs</source>
        <translation>differente</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrotta</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>saltata</translation>
    </message>
    <message>
        <source>not set</source>
        <translation>non impostata</translation>
    </message>
    <message>
        <source>set (not stored)</source>
        <translation>impostata (non memorizzata)</translation>
    </message>
    <message>
        <source>set (stored)</source>
        <translation>impostata (memorizzata)</translation>
    </message>
</context>
<context>
    <name>HistoryRecorder</name>
    <message>
        <source>history: %1 record(s) could not be kept: %2</source>
        <translation>storico: non è stato possibile conservare %1 registrazioni: %2</translation>
    </message>
    <message>
        <source>history: the shared store %1 cannot be reached: %2; kept on this PC</source>
        <translation>storico: l&apos;archivio condiviso %1 non è raggiungibile: %2; conservato su questo PC</translation>
    </message>
    <message>
        <source>history: the record cannot be kept in %1: %2; tried again with the next record</source>
        <translation>storico: la registrazione non può essere conservata in %1: %2; nuovo tentativo con la prossima registrazione</translation>
    </message>
    <message>
        <source>history: %1 record(s) kept on this PC sent to %2</source>
        <translation>storico: %1 registrazioni conservate su questo PC inviate a %2</translation>
    </message>
</context>
<context>
    <name>HistorySearch</name>
    <message>
        <source>%1: %2 is not a number from 0 to 255</source>
        <translation>%1: %2 non è un numero da 0 a 255</translation>
    </message>
    <message>
        <source>Own address</source>
        <translation>Indirizzo proprio</translation>
    </message>
    <message>
        <source>System code</source>
        <translation>Codice di sistema</translation>
    </message>
    <message>
        <source>no action is called %1</source>
        <translation>nessuna operazione si chiama %1</translation>
    </message>
    <message>
        <source>the span ends before it begins</source>
        <translation>l&apos;intervallo finisce prima di iniziare</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Operazione</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Esito</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Messaggio</translation>
    </message>
    <message>
        <source>Summary</source>
        <translation>Riepilogo</translation>
    </message>
    <message>
        <source>Unit as read</source>
        <translation>Unità come letta</translation>
    </message>
    <message>
        <source>own address %1, system code %2</source>
        <translation>indirizzo proprio %1, codice di sistema %2</translation>
    </message>
    <message>
        <source>Configuration&apos;s unit</source>
        <translation>Unità della configurazione</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Etichetta</translation>
    </message>
    <message>
        <source>Model</source>
        <translation>Modello</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>Port&apos;s stable name</source>
        <translation>Nome stabile della porta</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Postazione</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Utente</translation>
    </message>
    <message>
        <source>Program</source>
        <translation>Programma</translation>
    </message>
    <message>
        <source>Batch run</source>
        <translation>Programmazione in serie</translation>
    </message>
    <message>
        <source>Row</source>
        <translation>Riga</translation>
    </message>
    <message>
        <source>Unit in the run</source>
        <translation>Unità nella serie</translation>
    </message>
    <message>
        <source>%1 (AES key %2)</source>
        <translation>%1 (chiave AES %2)</translation>
    </message>
    <message>
        <source>SHA-256 before</source>
        <translation>SHA-256 precedente</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Registrazione</translation>
    </message>
    <message>
        <source>record %1 of %2 (%3, %4)</source>
        <translation>registrazione %1 del %2 (%3, %4)</translation>
    </message>
    <message>
        <source>From %1</source>
        <translation>Da %1</translation>
    </message>
    <message>
        <source>to %1:</source>
        <translation>a %1:</translation>
    </message>
    <message>
        <source>A record without a configuration cannot be compared.</source>
        <translation>Una registrazione senza configurazione non può essere confrontata.</translation>
    </message>
    <message>
        <source>The two hold the same configuration.</source>
        <translation>Le due contengono la stessa configurazione.</translation>
    </message>
    <message>
        <source>(one of the two keys was not stored: the AES Key line compares a stored key with none)</source>
        <translation>(una delle due chiavi non è stata memorizzata: la riga Chiave AES confronta una chiave memorizzata con nessuna)</translation>
    </message>
</context>
<context>
    <name>HistoryStore</name>
    <message>
        <source>the history is off</source>
        <translation>lo storico è disattivato</translation>
    </message>
    <message>
        <source>Qt&apos;s PostgreSQL driver (QPSQL) is not installed (Debian: libqt6sql6-psql)</source>
        <translation>il driver PostgreSQL di Qt (QPSQL) non è installato (Debian: libqt6sql6-psql)</translation>
    </message>
    <message>
        <source>Qt&apos;s SQLite driver (QSQLITE) is not installed (Debian: libqt6sql6-sqlite)</source>
        <translation>il driver SQLite di Qt (QSQLITE) non è installato (Debian: libqt6sql6-sqlite)</translation>
    </message>
</context>
<context>
    <name>HistoryWindow</name>
    <message>
        <source>Unit history</source>
        <translation>Storico unità</translation>
    </message>
    <message>
        <source>Search</source>
        <translation>Ricerca</translation>
    </message>
    <message>
        <source>Own address</source>
        <translation>Indirizzo proprio</translation>
    </message>
    <message>
        <source>The unit&apos;s own address as read, or as its configuration held it afterwards (0..255)</source>
        <translation>L&apos;indirizzo proprio dell&apos;unità come letto, o come lo conteneva poi la sua configurazione (0..255)</translation>
    </message>
    <message>
        <source>System code</source>
        <translation>Codice di sistema</translation>
    </message>
    <message>
        <source>Label</source>
        <translation>Etichetta</translation>
    </message>
    <message>
        <source>A part of the unit&apos;s label, in any case</source>
        <translation>Una parte dell&apos;etichetta dell&apos;unità, maiuscole o minuscole</translation>
    </message>
    <message>
        <source>From</source>
        <translation>Dal</translation>
    </message>
    <message>
        <source>To</source>
        <translation>Al</translation>
    </message>
    <message>
        <source>&amp;Search</source>
        <translation>&amp;Cerca</translation>
    </message>
    <message>
        <source>Select a record to see its unit&apos;s timeline</source>
        <translation>Selezionare una registrazione per vedere la cronologia della sua unità</translation>
    </message>
    <message>
        <source>&amp;Open in the form</source>
        <translation>&amp;Apri nel modulo</translation>
    </message>
    <message>
        <source>The configuration of the selected record in the main window (it first offers to save a changed one)</source>
        <translation>La configurazione della registrazione selezionata nella finestra principale (prima propone di salvare quella modificata)</translation>
    </message>
    <message>
        <source>&amp;Compare</source>
        <translation>C&amp;onfronta</translation>
    </message>
    <message>
        <source>Two selected records with each other, one with the form</source>
        <translation>Due registrazioni selezionate tra loro, una con il modulo</translation>
    </message>
    <message>
        <source>Commissioning s&amp;heet...</source>
        <translation>&amp;Verbale di messa in servizio...</translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>&amp;Esporta CSV...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>Ora</translation>
    </message>
    <message>
        <source>Action</source>
        <translation>Operazione</translation>
    </message>
    <message>
        <source>Outcome</source>
        <translation>Esito</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>Unità</translation>
    </message>
    <message>
        <source>Port</source>
        <translation>Porta</translation>
    </message>
    <message>
        <source>Station</source>
        <translation>Postazione</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Utente</translation>
    </message>
    <message>
        <source>Message</source>
        <translation>Messaggio</translation>
    </message>
    <message>
        <source>Any action</source>
        <translation>Qualsiasi operazione</translation>
    </message>
    <message>
        <source>Unit history - %1</source>
        <translation>Storico unità - %1</translation>
    </message>
    <message>
        <source>The history is off (Options &gt; History): nothing is recorded</source>
        <translation>Lo storico è disattivato (Opzioni &gt; Storico): non viene registrato nulla</translation>
    </message>
    <message>
        <source>Nothing recorded yet in %1</source>
        <translation>Ancora nessuna registrazione in %1</translation>
    </message>
    <message>
        <source>the shared store %1 cannot be reached: %2</source>
        <translation>l&apos;archivio condiviso %1 non è raggiungibile: %2</translation>
    </message>
    <message>
        <source>History: %1</source>
        <translation>Storico: %1</translation>
    </message>
    <message>
        <source>The newest %1 records found</source>
        <translation>Trovate le %1 registrazioni più recenti</translation>
    </message>
    <message>
        <source>%1 records found</source>
        <translation>%1 registrazioni trovate</translation>
    </message>
    <message>
        <source>Timeline of unit %1 (own address %2, system code %3): %4 records</source>
        <translation>Cronologia dell&apos;unità %1 (indirizzo proprio %2, codice di sistema %3): %4 registrazioni</translation>
    </message>
    <message>
        <source>The record names no unit</source>
        <translation>La registrazione non indica alcuna unità</translation>
    </message>
    <message>
        <source>Select a record first</source>
        <translation>Selezionare prima una registrazione</translation>
    </message>
    <message>
        <source>This record holds no configuration</source>
        <translation>Questa registrazione non contiene alcuna configurazione</translation>
    </message>
    <message>
        <source>%1, without its AES key (not stored)</source>
        <translation>%1, senza la sua chiave AES (non memorizzata)</translation>
    </message>
    <message>
        <source>Select one record to compare with the form, or two to compare with each other</source>
        <translation>Selezionare una registrazione da confrontare con il modulo, o due da confrontare tra loro</translation>
    </message>
    <message>
        <source>Commissioning sheet</source>
        <translation>Verbale di messa in servizio</translation>
    </message>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>Documenti PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Sheet saved to %1</source>
        <translation>Verbale salvato in %1</translation>
    </message>
    <message>
        <source>Export the records</source>
        <translation>Esporta le registrazioni</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>File CSV (*.csv)</translation>
    </message>
    <message>
        <source>Export</source>
        <translation>Esporta</translation>
    </message>
    <message>
        <source>%1 records exported to %2</source>
        <translation>%1 registrazioni esportate in %2</translation>
    </message>
</context>
<context>
    <name>LineMonitorWindow</name>
    <message>
        <source>Line monitor</source>
        <translation>Monitor di linea</translation>
    </message>
    <message>
        <source>The bytes sent and received on the port appear here.</source>
        <translation>Qui compaiono i byte inviati e ricevuti sulla porta.</translation>
    </message>
    <message>
        <source>&amp;Pause</source>
        <translation>&amp;Pausa</translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation>&amp;Cancella</translation>
    </message>
    <message>
        <source>&amp;Save as...</source>
        <translation>&amp;Salva...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
    <message>
        <source>Save the line monitor</source>
        <translation>Salva il monitor di linea</translation>
    </message>
    <message>
        <source>Text files (*.txt);;All files (*)</source>
        <translation>File di testo (*.txt);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Saved to %1</source>
        <translation>Salvato in %1</translation>
    </message>
</context>
<context>
    <name>LinkControls</name>
    <message>
        <source>Wait</source>
        <translation>Attendere</translation>
    </message>
    <message>
        <source>Turn OFF</source>
        <translation>Disattiva</translation>
    </message>
    <message>
        <source>Turn ON</source>
        <translation>Attiva</translation>
    </message>
</context>
<context>
    <name>LinkStatusArea</name>
    <message>
        <source>no device</source>
        <translation>nessun dispositivo</translation>
    </message>
    <message>
        <source>%1 sets the serial port: %2 (was %3)</source>
        <translation>%1 imposta %2 (era %3)</translation>
    </message>
    <message>
        <source>Configuration %1</source>
        <translation>Configurazione %1</translation>
    </message>
</context>
<context>
    <name>LinkTestPage</name>
    <message>
        <source>Route and run</source>
        <translation>Percorso ed esecuzione</translation>
    </message>
    <message>
        <source>Target address</source>
        <translation>Indirizzo destinazione</translation>
    </message>
    <message>
        <source>Digipeaters</source>
        <translation>Digipeater</translation>
    </message>
    <message>
        <source>Stop after</source>
        <translation>Ferma dopo</translation>
    </message>
    <message>
        <source>no frame limit</source>
        <translation>nessun limite di frame</translation>
    </message>
    <message>
        <source> frames</source>
        <translation> frame</translation>
    </message>
    <message>
        <source>Stop the run after this many frames (0: no limit)</source>
        <translation>Ferma l&apos;esecuzione dopo questo numero di frame (0: nessun limite)</translation>
    </message>
    <message>
        <source>no time limit</source>
        <translation>nessun limite di tempo</translation>
    </message>
    <message>
        <source> min</source>
        <translation> min</translation>
    </message>
    <message>
        <source>Stop the run after this many minutes (0: no limit)</source>
        <translation>Ferma l&apos;esecuzione dopo questo numero di minuti (0: nessun limite)</translation>
    </message>
    <message>
        <source>Pass if lost at most</source>
        <translation>Superato se persi al massimo</translation>
    </message>
    <message>
        <source> %</source>
        <translation> %</translation>
    </message>
    <message>
        <source>The run passes when at most this share of its frames was lost</source>
        <translation>L&apos;esecuzione è superata se è andata persa al massimo questa quota dei suoi frame</translation>
    </message>
    <message>
        <source>Warn below</source>
        <translation>Avvisa sotto</translation>
    </message>
    <message>
        <source> V</source>
        <translation> V</translation>
    </message>
    <message>
        <source>Remote Vbatt below this turns red; less than 0.20 V above it amber</source>
        <translation>Vbatt remota sotto questo valore diventa rossa; meno di 0.20 V sopra, ambra</translation>
    </message>
    <message>
        <source> dBm</source>
        <translation> dBm</translation>
    </message>
    <message>
        <source>RSSI below this turns red; less than 10 dB above it amber</source>
        <translation>L&apos;RSSI sotto questo valore diventa rosso; meno di 10 dB sopra, ambra</translation>
    </message>
    <message>
        <source>Results</source>
        <translation>Risultati</translation>
    </message>
    <message>
        <source>Sent frame</source>
        <translation>Frame inviati</translation>
    </message>
    <message>
        <source>Received frame</source>
        <translation>Frame ricevuti</translation>
    </message>
    <message>
        <source>Answered</source>
        <translation>Risposte</translation>
    </message>
    <message>
        <source>Remote RSSI</source>
        <translation>RSSI remoto</translation>
    </message>
    <message>
        <source>dBm</source>
        <translation>dBm</translation>
    </message>
    <message>
        <source>Remote Vbatt</source>
        <translation>Vbatt remota</translation>
    </message>
    <message>
        <source>Volt</source>
        <translation>Volt</translation>
    </message>
    <message>
        <source>Local RSSI</source>
        <translation>RSSI locale</translation>
    </message>
    <message>
        <source>Text to transmit</source>
        <translation>Testo da trasmettere</translation>
    </message>
    <message>
        <source>This is the transmitted sting
</source>
        <translation>Questo è il testo trasmesso
</translation>
    </message>
    <message>
        <source>Received text</source>
        <translation>Testo ricevuto</translation>
    </message>
    <message>
        <source>Summary of the run</source>
        <translation>Riepilogo dell&apos;esecuzione</translation>
    </message>
    <message>
        <source>No run yet</source>
        <translation>Nessuna esecuzione</translation>
    </message>
    <message>
        <source>K-NET-7</source>
        <translation>K-NET-7</translation>
    </message>
    <message>
        <source>Start Test</source>
        <translation>Avvia test</translation>
    </message>
    <message>
        <source>Counters Reset</source>
        <translation>Azzera contatori</translation>
    </message>
    <message>
        <source>Save log...</source>
        <translation>Salva registro...</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>Lost frame</source>
        <translation>Frame perso</translation>
    </message>
    <message>
        <source>Switching to link test: %1 s</source>
        <translation>Passaggio al test di collegamento: %1 s</translation>
    </message>
    <message>
        <source>Save link test log</source>
        <translation>Salva registro del test di collegamento</translation>
    </message>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>File CSV (*.csv);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Save log</source>
        <translation>Salva registro</translation>
    </message>
    <message>
        <source>Link test log saved to %1</source>
        <translation>Registro del test di collegamento salvato in %1</translation>
    </message>
</context>
<context>
    <name>LinkTestTexts</name>
    <message>
        <source>sent %1, answered %2, lost %3 %</source>
        <translation>inviati %1, risposte %2, persi %3 %</translation>
    </message>
    <message>
        <source>%1 min/mean/max: %2 / %3 / %4 %5</source>
        <translation>%1 min/medio/max: %2 / %3 / %4 %5</translation>
    </message>
    <message>
        <source>remote RSSI</source>
        <translation>RSSI remoto</translation>
    </message>
    <message>
        <source>local RSSI</source>
        <translation>RSSI locale</translation>
    </message>
    <message>
        <source>battery min: %1 V</source>
        <translation>batteria min: %1 V</translation>
    </message>
    <message>
        <source>verdict: pass (lost %1 %, at most %2 % allowed)</source>
        <translation>esito: superato (persi %1 %, ammessi al massimo %2 %)</translation>
    </message>
    <message>
        <source>verdict: fail (lost %1 %, more than %2 % allowed)</source>
        <translation>esito: non superato (persi %1 %, più dei %2 % ammessi)</translation>
    </message>
    <message>
        <source>verdict: none (no frame evaluated)</source>
        <translation>esito: nessuno (nessun frame valutato)</translation>
    </message>
    <message>
        <source>verdict: incomplete (%1 of %2 frames)</source>
        <translation>esito: incompleto (%1 di %2 frame)</translation>
    </message>
    <message>
        <source>verdict: incomplete (%1 frames, stopped before %2 s)</source>
        <translation>esito: incompleto (%1 frame, fermato prima di %2 s)</translation>
    </message>
    <message>
        <source>The link test period would be %1 ms, more than %2 ms: use fewer digipeaters, a shorter text or a lower power save OFF time</source>
        <translation>Il periodo del test di collegamento sarebbe di %1 ms, più di %2 ms: usare meno digipeater, un testo più corto o un tempo OFF di risparmio energetico più basso</translation>
    </message>
    <message>
        <source>I/O Error, code: %1</source>
        <translation>Errore di I/O, codice: %1</translation>
    </message>
    <message>
        <source>Device unavailable, change serial port</source>
        <translation>Dispositivo non disponibile, cambiare porta seriale</translation>
    </message>
    <message>
        <source>Port already open</source>
        <translation>Porta già aperta</translation>
    </message>
    <message>
        <source>Run-time error, code:  %1</source>
        <translation>Errore di esecuzione, codice:  %1</translation>
    </message>
    <message>
        <source>Link test stopped: the port was lost (%1)</source>
        <translation>Test di collegamento fermato: la porta è stata persa (%1)</translation>
    </message>
    <message>
        <source>Incorrect parameter, allowed value: number from 1 to 255</source>
        <translation>Parametro errato, valori consentiti: numero da 1 a 255</translation>
    </message>
    <message>
        <source>Start Test</source>
        <translation>Avvia test</translation>
    </message>
    <message>
        <source>Stop Test</source>
        <translation>Ferma test</translation>
    </message>
    <message>
        <source>The text to transmit holds a character that is not one byte (codes 0 to 255 only)</source>
        <translation>Il testo da trasmettere contiene un carattere che non è di un byte (solo codici da 0 a 255)</translation>
    </message>
</context>
<context>
    <name>LinkTexts</name>
    <message>
        <source>Reading the configuration</source>
        <translation>Lettura della configurazione</translation>
    </message>
    <message>
        <source>Writing the configuration</source>
        <translation>Scrittura della configurazione</translation>
    </message>
    <message>
        <source>Link test at 9600 baud</source>
        <translation>Test di collegamento a 9600 baud</translation>
    </message>
    <message>
        <source>Writing the counter</source>
        <translation>Scrittura del contatore</translation>
    </message>
    <message>
        <source>Entering configuration mode</source>
        <translation>Ingresso in modalità configurazione</translation>
    </message>
    <message>
        <source>Configuration mode</source>
        <translation>Modalità configurazione</translation>
    </message>
    <message>
        <source>Configuration mode not confirmed</source>
        <translation>Modalità configurazione non confermata</translation>
    </message>
    <message>
        <source>Link closed</source>
        <translation>Collegamento chiuso</translation>
    </message>
    <message>
        <source>Error: %1</source>
        <translation>Errore: %1</translation>
    </message>
    <message>
        <source>Event: %1</source>
        <translation>Evento: %1</translation>
    </message>
    <message>
        <source>I/O Error, code:%1</source>
        <translation>Errore di I/O, codice:%1</translation>
    </message>
    <message>
        <source>Device unavailable, change serial port</source>
        <translation>Dispositivo non disponibile, cambiare porta seriale</translation>
    </message>
    <message>
        <source>Port already open</source>
        <translation>Porta già aperta</translation>
    </message>
    <message>
        <source>Run-time error, code: %1</source>
        <translation>Errore di esecuzione, codice: %1</translation>
    </message>
    <message>
        <source>Waiting for the unit...</source>
        <translation>In attesa dell&apos;unità...</translation>
    </message>
    <message>
        <source>%v / %m bytes</source>
        <translation>%v / %m byte</translation>
    </message>
    <message>
        <source>Expected ACK(6). Received %1 instead</source>
        <translation>Atteso ACK(6). Ricevuto invece %1</translation>
    </message>
    <message>
        <source>No Answer from Radio Modem.  Check cable and serial port number</source>
        <translation>Nessuna risposta dal radiomodem.  Controllare il cavo e il numero della porta seriale</translation>
    </message>
    <message>
        <source>Wait - Reading in progress</source>
        <translation>Attendere - Lettura in corso</translation>
    </message>
    <message>
        <source>Configuration successfully read</source>
        <translation>Configurazione letta correttamente</translation>
    </message>
    <message>
        <source>Wait - Writing in progress</source>
        <translation>Attendere - Scrittura in corso</translation>
    </message>
    <message>
        <source>Configuration successfully written</source>
        <translation>Configurazione scritta correttamente</translation>
    </message>
    <message>
        <source>Response error</source>
        <translation>Errore di risposta</translation>
    </message>
    <message>
        <source>The unit did not confirm configuration mode: check the cable and power, then Read</source>
        <translation>L&apos;unità non ha confermato la modalità configurazione: controllare cavo e alimentazione, poi Lettura</translation>
    </message>
    <message>
        <source>CRC Error on frame number %1</source>
        <translation>Errore CRC sul frame numero %1</translation>
    </message>
    <message>
        <source>Received %1 byte; expected 1 byte only</source>
        <translation>Ricevuti %1 byte; atteso 1 solo byte</translation>
    </message>
    <message>
        <source>Erroneous data. Received %1 byte; expected %2 byte</source>
        <translation>Dati errati. Ricevuti %1 byte; attesi %2 byte</translation>
    </message>
    <message>
        <source>Error: received frame %1 of %2, expected frame %3</source>
        <translation>Errore: ricevuto il frame %1 di %2, atteso il frame %3</translation>
    </message>
    <message>
        <source>Error: the number of byte on the first frame is %1 , less then expected (74)</source>
        <translation>Errore: il numero di byte nel primo frame è %1 , meno di quanto atteso (74)</translation>
    </message>
    <message>
        <source>Error: expected %1 frame but the number of byte on the first frame are less then expected (1031)</source>
        <translation>Errore: attesi %1 frame ma i byte nel primo frame sono meno di quanto atteso (1031)</translation>
    </message>
    <message>
        <source>Error: incorrect number of byte for the routing table on first frame</source>
        <translation>Errore: numero di byte errato per la tabella di instradamento nel primo frame</translation>
    </message>
    <message>
        <source>Error: incorrect number of byte for the routing table on second frame</source>
        <translation>Errore: numero di byte errato per la tabella di instradamento nel secondo frame</translation>
    </message>
    <message>
        <source>Error: expected %1 frame but the number of byte on the first frame are less then expected (990)</source>
        <translation>Errore: attesi %1 frame ma i byte nel primo frame sono meno di quanto atteso (990)</translation>
    </message>
    <message>
        <source>Error: incorrect number of byte for the routing table on third frame</source>
        <translation>Errore: numero di byte errato per la tabella di instradamento nel terzo frame</translation>
    </message>
    <message>
        <source>Error: expected %1 node but the number of node received is less then expected: %2</source>
        <translation>Errore: attesi %1 nodi ma il numero di nodi ricevuti è minore del previsto: %2</translation>
    </message>
</context>
<context>
    <name>ManualWindow</name>
    <message>
        <source>Radiomodem Configurator - User manual</source>
        <translation>Radiomodem Configurator - Manuale utente</translation>
    </message>
    <message>
        <source>&amp;Contents</source>
        <translation>&amp;Sommario</translation>
    </message>
    <message>
        <source>&amp;Back</source>
        <translation>&amp;Indietro</translation>
    </message>
    <message>
        <source>&amp;Forward</source>
        <translation>&amp;Avanti</translation>
    </message>
    <message>
        <source>C&amp;lose</source>
        <translation>&amp;Chiudi</translation>
    </message>
    <message>
        <source># The manual page %1 is missing

The Radiomodem Configurator looked for this page of its user manual and could not read it:

    %2

The installation is incomplete. Install the program again: from its Debian package (`sudo apt install --reinstall ./knet7-configurator_*.deb`) or from its sources (`cmake --install build`). Everything else in the program works without the manual; the status line still explains each control while the pointer is over it, and the &quot;?&quot; buttons explain the operating modes.
</source>
        <translation># Manca la pagina %1 del manuale

Il Radiomodem Configurator ha cercato questa pagina del suo manuale utente e non è riuscito a leggerla:

    %2

L&apos;installazione è incompleta. Installare di nuovo il programma: dal suo pacchetto Debian (`sudo apt install --reinstall ./knet7-configurator_*.deb`) o dai sorgenti (`cmake --install build`). Tutto il resto del programma funziona senza il manuale; la riga di stato spiega comunque ogni controllo mentre il puntatore vi si trova sopra, e i pulsanti &quot;?&quot; spiegano le modalità operative.
</translation>
    </message>
</context>
<context>
    <name>MessageHistory</name>
    <message>
        <source>Messages</source>
        <translation>Messaggi</translation>
    </message>
    <message>
        <source>Every message of the error line since the program started, oldest first:</source>
        <translation>Tutti i messaggi della riga degli errori dall&apos;avvio del programma, dal più vecchio:</translation>
    </message>
    <message>
        <source>&amp;Copy All</source>
        <translation>&amp;Copia</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Chiudi</translation>
    </message>
</context>
<context>
    <name>MessageLog</name>
    <message>
        <source>FAILED</source>
        <translation>ERRORE</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>NOTE</source>
        <translation>NOTA</translation>
    </message>
    <message>
        <source>(%1 earlier messages are no longer kept)</source>
        <translation>(%1 messaggi precedenti non sono più conservati)</translation>
    </message>
</context>
<context>
    <name>Mult_Erase</name>
    <message>
        <source>Erase multiple Nodes</source>
        <translation>Cancella più nodi</translation>
    </message>
    <message>
        <source>Erase selected Nodes</source>
        <translation>Cancella i nodi selezionati</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>Esci</translation>
    </message>
    <message>
        <source>Node Address %1</source>
        <translation>Indirizzo nodo %1</translation>
    </message>
</context>
<context>
    <name>NetworkWindow</name>
    <message>
        <source>Network</source>
        <translation>Rete</translation>
    </message>
    <message>
        <source>Open folder...</source>
        <translation>Apri cartella...</translation>
    </message>
    <message>
        <source>Open files...</source>
        <translation>Apri file...</translation>
    </message>
    <message>
        <source>Export SVG...</source>
        <translation>Esporta SVG...</translation>
    </message>
    <message>
        <source>Export PNG...</source>
        <translation>Esporta PNG...</translation>
    </message>
    <message>
        <source>Findings (select one to see its units and routes)</source>
        <translation>Rilievi (selezionarne uno per vederne unità e percorsi)</translation>
    </message>
    <message>
        <source>Double-click a unit to open its file in the main window.</source>
        <translation>Doppio clic su una unità per aprirne il file nella finestra principale.</translation>
    </message>
    <message>
        <source>Open network: units</source>
        <translation>Apri rete: unità</translation>
    </message>
    <message>
        <source>Configurations and profiles (*.rmn *.RMN *.yaml *.yml);;All files (*)</source>
        <translation>Configurazioni e profili (*.rmn *.RMN *.yaml *.yml);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Export network map</source>
        <translation>Esporta mappa della rete</translation>
    </message>
    <message>
        <source>Open network</source>
        <translation>Apri rete</translation>
    </message>
    <message>
        <source>Network - %1</source>
        <translation>Rete - %1</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 file</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1
Fields: %2</source>
        <translation>%1
Campi: %2</translation>
    </message>
    <message>
        <source>not read: %1: %2</source>
        <translation>non letto: %1: %2</translation>
    </message>
    <message>
        <source>No findings: the units agree.</source>
        <translation>Nessun rilievo: le unità sono coerenti.</translation>
    </message>
    <message>
        <source>%1 in %2: %3, %4</source>
        <translation>%1 in %2: %3, %4</translation>
    </message>
    <message>
        <source>%1 unit</source>
        <translation>%1 unità</translation>
    </message>
    <message>
        <source>%1 units</source>
        <translation>%1 unità</translation>
    </message>
    <message>
        <source>%1 system</source>
        <translation>%1 sistema</translation>
    </message>
    <message>
        <source>%1 systems</source>
        <translation>%1 sistemi</translation>
    </message>
    <message>
        <source>%1 error</source>
        <translation>%1 errore</translation>
    </message>
    <message>
        <source>%1 errors</source>
        <translation>%1 errori</translation>
    </message>
    <message>
        <source>%1 warning</source>
        <translation>%1 avviso</translation>
    </message>
    <message>
        <source>%1 warnings</source>
        <translation>%1 avvisi</translation>
    </message>
    <message>
        <source>; %1 not read</source>
        <translation>; %1 non letti</translation>
    </message>
    <message>
        <source>%1 file</source>
        <translation>%1 file</translation>
    </message>
    <message>
        <source>SVG pictures (*.svg);;All files (*)</source>
        <translation>Immagini SVG (*.svg);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>PNG pictures (*.png);;All files (*)</source>
        <translation>Immagini PNG (*.png);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>%1

This unit is a text profile. The main window opens configuration files (.rmn): make one with knet7ctl apply.</source>
        <translation>%1

Questa unità è un profilo di testo. La finestra principale apre file di configurazione (.rmn): crearne uno con knet7ctl apply.</translation>
    </message>
</context>
<context>
    <name>P1_Help</name>
    <message>
        <source>Operating mode help</source>
        <translation>Guida alle modalità operative</translation>
    </message>
    <message>
        <source>Any key closes this window.</source>
        <translation>Un tasto qualsiasi chiude questa finestra.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>PlanCheck</name>
    <message>
        <source>error</source>
        <translation>errore</translation>
    </message>
    <message>
        <source>warning</source>
        <translation>avviso</translation>
    </message>
</context>
<context>
    <name>ProgramUnit</name>
    <message>
        <source>Not written: the backup of the unit could not be read - %1</source>
        <translation>Non scritta: non è stato possibile leggere la copia di sicurezza dell&apos;unità - %1</translation>
    </message>
    <message>
        <source>Not written: the backup of the unit could not be saved - %1</source>
        <translation>Non scritta: non è stato possibile salvare la copia di sicurezza dell&apos;unità - %1</translation>
    </message>
    <message>
        <source>Backup of the unit saved to %1</source>
        <translation>Copia di sicurezza dell&apos;unità salvata in %1</translation>
    </message>
    <message>
        <source> - backup of the unit: %1</source>
        <translation> - copia di sicurezza dell&apos;unità: %1</translation>
    </message>
    <message>
        <source>%1, but not verified: %2</source>
        <translation>%1, ma non verificata: %2</translation>
    </message>
    <message>
        <source>%1 and verified</source>
        <translation>%1 e verificata</translation>
    </message>
    <message>
        <source>Verify after write: the radio modem holds a different configuration (written -&gt; read back): %1</source>
        <translation>Verifica dopo la scrittura: il radiomodem contiene una configurazione diversa (scritta -&gt; riletta): %1</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>%1 is not a port: use COM1 .. COM16 or a device path</source>
        <translation>%1 non è una porta: usare COM1 .. COM16 o il percorso di un dispositivo</translation>
    </message>
    <message>
        <source>COM %1 is not connected to any device on this computer</source>
        <translation>COM %1 non è collegata ad alcun dispositivo di questo computer</translation>
    </message>
    <message>
        <source>there is no device %1 (is the adapter plugged in?)</source>
        <translation>il dispositivo %1 non esiste (l&apos;adattatore è inserito?)</translation>
    </message>
    <message>
        <source>no permission to use %1: add your user to the group &apos;%2&apos; that owns it (sudo usermod -aG %2 $USER) and log in again</source>
        <translation>nessun permesso per usare %1: aggiungere il proprio utente al gruppo &apos;%2&apos; che lo possiede (sudo usermod -aG %2 $USER) e rientrare nella sessione</translation>
    </message>
</context>
<context>
    <name>RT_Form</name>
    <message>
        <source>Routing Table</source>
        <translation>Tabella di instradamento</translation>
    </message>
    <message>
        <source>Digipeaters</source>
        <translation>Digipeater</translation>
    </message>
    <message>
        <source>SysCode</source>
        <translation>Cod.Sist.</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>Target</source>
        <translation>Destinazione</translation>
    </message>
    <message>
        <source>Node Erase</source>
        <translation>Cancellazione nodo</translation>
    </message>
    <message>
        <source>Erase this Node</source>
        <translation>Cancella questo nodo</translation>
    </message>
    <message>
        <source>Erase multiple Node</source>
        <translation>Cancella più nodi</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annulla</translation>
    </message>
    <message>
        <source>Store Route</source>
        <translation>Memorizza percorso</translation>
    </message>
    <message>
        <source>Erase Node</source>
        <translation>Cancella nodo</translation>
    </message>
    <message>
        <source>Multiple Erase</source>
        <translation>Cancellazione multipla</translation>
    </message>
</context>
<context>
    <name>RT_View</name>
    <message>
        <source>Routing Table Viewer.  Press &quot;Esc&quot; , &quot;Enter&quot; or &quot;Space&quot; to exit from this view</source>
        <translation>Visualizzatore della tabella di instradamento.  Premere &quot;Esc&quot; , &quot;Invio&quot; o &quot;Spazio&quot; per uscire da questa vista</translation>
    </message>
</context>
<context>
    <name>RouteEditor</name>
    <message>
        <source>Erase Node n°  %1</source>
        <translation>Cancella nodo n°  %1</translation>
    </message>
    <message>
        <source>System Code Address</source>
        <translation>Indirizzo codice di sistema</translation>
    </message>
    <message>
        <source>Target Address</source>
        <translation>Indirizzo destinazione</translation>
    </message>
    <message>
        <source>Digipeater %1 Address</source>
        <translation>Indirizzo digipeater %1</translation>
    </message>
    <message>
        <source>Node Address %1</source>
        <translation>Indirizzo nodo %1</translation>
    </message>
    <message>
        <source>              System Code   D1   D2   D3   D4   D5   D6   D7   D8  Target</source>
        <translation>              Cod.Sistema   D1   D2   D3   D4   D5   D6   D7   D8  Destinazione</translation>
    </message>
</context>
<context>
    <name>RoutingCsv</name>
    <message>
        <source>1 column</source>
        <translation>1 colonna</translation>
    </message>
    <message>
        <source>%1 columns</source>
        <translation>%1 colonne</translation>
    </message>
    <message>
        <source>line %1: </source>
        <translation>riga %1: </translation>
    </message>
    <message>
        <source>the header has %1, expected %2 (%3)</source>
        <translation>l&apos;intestazione ha %1, attese %2 (%3)</translation>
    </message>
    <message>
        <source>column %1 is &quot;%2&quot;, expected &quot;%3&quot;</source>
        <translation>la colonna %1 è &quot;%2&quot;, atteso &quot;%3&quot;</translation>
    </message>
    <message>
        <source>%1, expected %2 (%3)</source>
        <translation>%1, attese %2 (%3)</translation>
    </message>
    <message>
        <source>%1 is empty</source>
        <translation>%1 è vuoto</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot; is not a number</source>
        <translation>%1 &quot;%2&quot; non è un numero</translation>
    </message>
    <message>
        <source>%1 %2 is out of 0..255</source>
        <translation>%1 %2 è fuori da 0..255</translation>
    </message>
    <message>
        <source>node address 0 is not allowed (0 marks a free entry)</source>
        <translation>l&apos;indirizzo nodo 0 non è ammesso (0 indica una voce libera)</translation>
    </message>
    <message>
        <source>%1 follows an empty %2: the digipeaters must be contiguous</source>
        <translation>%1 segue un %2 vuoto: i digipeater devono essere consecutivi</translation>
    </message>
    <message>
        <source>more than %1 nodes</source>
        <translation>più di %1 nodi</translation>
    </message>
    <message>
        <source>node %1 is given twice (first on line %2)</source>
        <translation>il nodo %1 compare due volte (la prima alla riga %2)</translation>
    </message>
    <message>
        <source>no header and no nodes: not a routing table</source>
        <translation>nessuna intestazione e nessun nodo: non è una tabella di instradamento</translation>
    </message>
    <message>
        <source>: larger than %1 bytes: not a routing table</source>
        <translation>: più grande di %1 byte: non è una tabella di instradamento</translation>
    </message>
</context>
<context>
    <name>RoutingFileCommands</name>
    <message>
        <source>CSV files (*.csv);;All files (*)</source>
        <translation>File CSV (*.csv);;Tutti i file (*)</translation>
    </message>
    <message>
        <source>Export routing table</source>
        <translation>Esporta tabella di instradamento</translation>
    </message>
    <message>
        <source>Import routing table</source>
        <translation>Importa tabella di instradamento</translation>
    </message>
    <message>
        <source>%1
The routing table is unchanged.</source>
        <translation>%1
La tabella di instradamento non è cambiata.</translation>
    </message>
    <message>
        <source>1 node imported from %1.</source>
        <translation>1 nodo importato da %1.</translation>
    </message>
    <message>
        <source>%1 nodes imported from %2.</source>
        <translation>%1 nodi importati da %2.</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>Cannot access the file</source>
        <translation>Impossibile accedere al file</translation>
    </message>
    <message>
        <source>Is a named pipe (FIFO), not a regular file</source>
        <translation>È una pipe con nome (FIFO), non un file normale</translation>
    </message>
    <message>
        <source>Is a device, not a regular file</source>
        <translation>È un dispositivo, non un file normale</translation>
    </message>
    <message>
        <source>Is a socket, not a regular file</source>
        <translation>È un socket, non un file normale</translation>
    </message>
    <message>
        <source>Not a regular file</source>
        <translation>Non è un file normale</translation>
    </message>
</context>
<context>
    <name>ServiceTexts</name>
    <message>
        <source>Waiting for configuration mode: %1 s</source>
        <translation>In attesa della modalità configurazione: %1 s</translation>
    </message>
    <message>
        <source>There are SThreshold number of characters in the transmit buffer</source>
        <translation>Nel buffer di trasmissione ci sono SThreshold caratteri</translation>
    </message>
    <message>
        <source>Change in the CTS line</source>
        <translation>Cambiamento sulla linea CTS</translation>
    </message>
    <message>
        <source>Change in the DSR line</source>
        <translation>Cambiamento sulla linea DSR</translation>
    </message>
    <message>
        <source>Change in the CD line</source>
        <translation>Cambiamento sulla linea CD</translation>
    </message>
    <message>
        <source>Change in the Ring Indicator</source>
        <translation>Cambiamento del Ring Indicator</translation>
    </message>
    <message>
        <source>An EOF charater was found in the input stream</source>
        <translation>Trovato un carattere EOF nel flusso in ingresso</translation>
    </message>
    <message>
        <source>A Break was received</source>
        <translation>Ricevuto un Break</translation>
    </message>
    <message>
        <source>Framing Error</source>
        <translation>Errore di framing</translation>
    </message>
    <message>
        <source>Data Lost</source>
        <translation>Dati persi</translation>
    </message>
    <message>
        <source>Receive buffer overflow</source>
        <translation>Overflow del buffer di ricezione</translation>
    </message>
    <message>
        <source>Parity Error</source>
        <translation>Errore di parità</translation>
    </message>
    <message>
        <source>Transmit buffer full</source>
        <translation>Buffer di trasmissione pieno</translation>
    </message>
    <message>
        <source>Unexpected DCB error</source>
        <translation>Errore DCB imprevisto</translation>
    </message>
    <message>
        <source>No answer from MODEM unit. Check the connections</source>
        <translation>Nessuna risposta dal MODEM. Controllare i collegamenti</translation>
    </message>
    <message>
        <source>Incorrect answer. Check the connection and try again</source>
        <translation>Risposta errata. Controllare il collegamento e riprovare</translation>
    </message>
    <message>
        <source>Wait - Entering Power setting mode</source>
        <translation>Attendere - Ingresso in modalità impostazione potenza</translation>
    </message>
    <message>
        <source>Mode = Power level setting. Press: Up, Down or Low, Mid, High ; Exit by Store</source>
        <translation>Modalità = Impostazione livelli di potenza. Premere: Su, Giù oppure Bassa, Media, Alta ; Uscire con Memorizza</translation>
    </message>
    <message>
        <source>Succesfully completed: See power levels stored values</source>
        <translation>Completato correttamente: vedere i valori memorizzati dei livelli di potenza</translation>
    </message>
    <message>
        <source>Wait - LBT Treshold reading in progress</source>
        <translation>Attendere - Lettura della soglia LBT in corso</translation>
    </message>
    <message>
        <source>RSSI offset out of range: check pcb solder</source>
        <translation>Offset RSSI fuori intervallo: controllare le saldature della scheda</translation>
    </message>
    <message>
        <source>Succesfully completed</source>
        <translation>Completato correttamente</translation>
    </message>
    <message>
        <source>Wait - RTX I/O check in progress</source>
        <translation>Attendere - Verifica I/O RTX in corso</translation>
    </message>
    <message>
        <source>I&apos;m waiting for the radio modem enters configuration mode</source>
        <translation>In attesa che il radiomodem entri in modalità configurazione</translation>
    </message>
    <message>
        <source>No answer from the Test Board. Check the connection</source>
        <translation>Nessuna risposta dalla scheda di test. Controllare il collegamento</translation>
    </message>
    <message>
        <source>The radiomodem is not in configuration mode. Check the connection</source>
        <translation>Il radiomodem non è in modalità configurazione. Controllare il collegamento</translation>
    </message>
    <message>
        <source>Testing...</source>
        <translation>Test in corso...</translation>
    </message>
    <message>
        <source>Incorrect answer. Check the connection</source>
        <translation>Risposta errata. Controllare il collegamento</translation>
    </message>
    <message>
        <source>Enter: continue with the next test — Space: repeat this test</source>
        <translation>Invio: continua con il test successivo — Spazio: ripete questo test</translation>
    </message>
</context>
<context>
    <name>SetByForm</name>
    <message>
        <source>the counter is the unit&apos;s own and is never written back</source>
        <translation>il contatore è dell&apos;unità e non viene mai riscritto</translation>
    </message>
    <message>
        <source>only the channel and link bits are kept</source>
        <translation>si conservano solo i bit dei canali e del collegamento</translation>
    </message>
    <message>
        <source>acknowledge is off</source>
        <translation>l&apos;ACK è disattivato</translation>
    </message>
    <message>
        <source>a Master of this mode never uses it</source>
        <translation>un Master di questa modalità non lo usa mai</translation>
    </message>
    <message>
        <source>a Slave of this mode always uses it</source>
        <translation>uno Slave di questa modalità lo usa sempre</translation>
    </message>
    <message>
        <source>a Slave has no master fields</source>
        <translation>uno Slave non ha campi del Master</translation>
    </message>
    <message>
        <source>a Slave has no 18 V output</source>
        <translation>uno Slave non ha uscita a 18 V</translation>
    </message>
    <message>
        <source>the 18 V output is off</source>
        <translation>l&apos;uscita a 18 V è spenta</translation>
    </message>
    <message>
        <source>no external node</source>
        <translation>nessun nodo esterno</translation>
    </message>
    <message>
        <source>no power save in this mode</source>
        <translation>nessun risparmio energetico in questa modalità</translation>
    </message>
    <message>
        <source>no reactivation time without an off time</source>
        <translation>nessun tempo di riattivazione senza un tempo OFF</translation>
    </message>
    <message>
        <source>RS-485 has no flow control</source>
        <translation>l&apos;RS-485 non ha controllo di flusso</translation>
    </message>
    <message>
        <source>the model chosen has RS-485 only</source>
        <translation>il modello scelto ha solo RS-485</translation>
    </message>
    <message>
        <source>flow control is on: no DTE timeout</source>
        <translation>il controllo di flusso è attivo: nessun timeout DTE</translation>
    </message>
    <message>
        <source>the target is the last received address</source>
        <translation>la destinazione è l&apos;ultimo indirizzo ricevuto</translation>
    </message>
</context>
<context>
    <name>StatusHints</name>
    <message>
        <source>This is the Main Channel and can&apos;t be disabled</source>
        <translation>Questo è il canale principale e non può essere disattivato</translation>
    </message>
    <message>
        <source>If the Linked option is disabled the agility feature cannot be used</source>
        <translation>Se l&apos;opzione Collega è disattivata non si può usare l&apos;agilità di frequenza</translation>
    </message>
    <message>
        <source>This channel can be enabled only if the channel 2 is enable</source>
        <translation>Questo canale può essere attivato solo se il canale 2 è attivo</translation>
    </message>
    <message>
        <source>Before disable this channel unselect the channel 3</source>
        <translation>Prima di disattivare questo canale deselezionare il canale 3</translation>
    </message>
    <message>
        <source>Enables/disables the relative channel. If more then one channel is enabled the agility feature is used</source>
        <translation>Attiva/disattiva il canale. Se è attivo più di un canale si usa l&apos;agilità di frequenza</translation>
    </message>
    <message>
        <source>When the Agility feature is enabled, the Linked option cannot be disabled</source>
        <translation>Quando l&apos;agilità di frequenza è attiva, l&apos;opzione Collega non può essere disattivata</translation>
    </message>
    <message>
        <source>The RX and TX frequency are now independent. Click this box to link them</source>
        <translation>Le frequenze RX e TX ora sono indipendenti. Fare clic su questa casella per collegarle</translation>
    </message>
    <message>
        <source>The RX and TX frequency are now linked. Click this box to make them indipendent</source>
        <translation>Le frequenze RX e TX ora sono collegate. Fare clic su questa casella per renderle indipendenti</translation>
    </message>
    <message>
        <source>Distance between frequencies less than two channel. Modify the frequency value by F5 or F6 button</source>
        <translation>Distanza tra le frequenze inferiore a due canali. Modificare il valore della frequenza con i tasti F5 o F6</translation>
    </message>
    <message>
        <source>This is the frequency expressed in MHz. Press F5 / F6 to decrement / increment</source>
        <translation>Questa è la frequenza espressa in MHz. Premere F5 / F6 per diminuire / aumentare</translation>
    </message>
    <message>
        <source>This is the RX frequency expressed in MHz. Press F5 / F6 to decrement / increment</source>
        <translation>Questa è la frequenza RX espressa in MHz. Premere F5 / F6 per diminuire / aumentare</translation>
    </message>
    <message>
        <source>Use the above frequency input box (RX) to write a new frequency value or use F5/F6 button</source>
        <translation>Usare la casella della frequenza qui sopra (RX) per scrivere un nuovo valore o usare i tasti F5/F6</translation>
    </message>
    <message>
        <source>This is the TX frequency expressed in MHz. Press F5/F6 to decrement/increment</source>
        <translation>Questa è la frequenza TX espressa in MHz. Premere F5/F6 per diminuire/aumentare</translation>
    </message>
    <message>
        <source>Set the Node Address. Double click or Enter to set the routing table</source>
        <translation>Imposta l&apos;indirizzo del nodo. Doppio clic o Invio per impostare la tabella di instradamento</translation>
    </message>
    <message>
        <source>Double click to set the SYSTEM CODE</source>
        <translation>Doppio clic per impostare il CODICE DI SISTEMA</translation>
    </message>
    <message>
        <source>Set the target Address. Double click or Enter to set system code and digipeaters</source>
        <translation>Imposta l&apos;indirizzo di destinazione. Doppio clic o Invio per impostare codice di sistema e digipeater</translation>
    </message>
    <message>
        <source>Radiomodem Configurator: click the logo for About in the user manual</source>
        <translation>Radiomodem Configurator: fare clic sul logo per le informazioni nel manuale utente</translation>
    </message>
    <message>
        <source>For copy and paste function press right mouse button</source>
        <translation>Per copiare e incollare premere il tasto destro del mouse</translation>
    </message>
    <message>
        <source>Disable the external 18 Volt output while in sleep mode</source>
        <translation>Disattiva l&apos;uscita esterna a 18 Volt durante il riposo</translation>
    </message>
    <message>
        <source>The external 18 Volt output is always enabled</source>
        <translation>L&apos;uscita esterna a 18 Volt è sempre attiva</translation>
    </message>
    <message>
        <source>Disable the external 18 Volt output</source>
        <translation>Disattiva l&apos;uscita esterna a 18 Volt</translation>
    </message>
    <message>
        <source>Enable the external 18 Volt output</source>
        <translation>Attiva l&apos;uscita esterna a 18 Volt</translation>
    </message>
    <message>
        <source>Sets the time required for the external node to be operational (step 100mS)</source>
        <translation>Imposta il tempo necessario perché il nodo esterno sia operativo (passo 100mS)</translation>
    </message>
    <message>
        <source>Sets the time required for the external node to be operational  (step 100mS)</source>
        <translation>Imposta il tempo necessario perché il nodo esterno sia operativo  (passo 100mS)</translation>
    </message>
    <message>
        <source>Sets the time required for the external sensor to be operational  (step 100mS)</source>
        <translation>Imposta il tempo necessario perché il sensore esterno sia operativo  (passo 100mS)</translation>
    </message>
    <message>
        <source>Update time: this is the time interval for periodic packet trasmission</source>
        <translation>Tempo di aggiornamento: è l&apos;intervallo per la trasmissione periodica dei pacchetti</translation>
    </message>
    <message>
        <source>Update time: this is the time interval for periodic modbus packet trasmission</source>
        <translation>Tempo di aggiornamento: è l&apos;intervallo per la trasmissione periodica dei pacchetti modbus</translation>
    </message>
    <message>
        <source>Sets the address of the external node (modbus address)</source>
        <translation>Imposta l&apos;indirizzo del nodo esterno (indirizzo modbus)</translation>
    </message>
    <message>
        <source>This is the modbus address of the radiomodem to access its peripherals</source>
        <translation>È l&apos;indirizzo modbus del radiomodem per accedere alle sue periferiche</translation>
    </message>
    <message>
        <source>Sets the maximum time to wait for response to the modbus packet  (step 100mS)</source>
        <translation>Imposta il tempo massimo di attesa della risposta al pacchetto modbus  (passo 100mS)</translation>
    </message>
    <message>
        <source>Sets the number of master radio modems in the network (max 16)</source>
        <translation>Imposta il numero di radiomodem master nella rete (max 16)</translation>
    </message>
    <message>
        <source>Sets the quantity of registers to be read from the external modbus node</source>
        <translation>Imposta il numero di registri da leggere dal nodo modbus esterno</translation>
    </message>
    <message>
        <source>Sets the starting address of the discrete inputs or input registers of the external modbus node</source>
        <translation>Imposta l&apos;indirizzo iniziale degli ingressi digitali o dei registri di ingresso del nodo modbus esterno</translation>
    </message>
    <message>
        <source>This is the mode for normal radiomodem operation</source>
        <translation>È la modalità per il normale funzionamento da radiomodem</translation>
    </message>
    <message>
        <source>This is the mode for normal modbus operation. This mode use the routing table for addressing</source>
        <translation>È la modalità per il normale funzionamento modbus. Questa modalità usa la tabella di instradamento per l&apos;indirizzamento</translation>
    </message>
    <message>
        <source>This mode is used to transmit a modbus packet at a chosen rate. It is a very low power consuming mode</source>
        <translation>Questa modalità trasmette un pacchetto modbus a intervalli scelti. È una modalità a bassissimo consumo</translation>
    </message>
    <message>
        <source>In this mode the inputs of one unit are reflected to the outputs of the other unit and viceversa</source>
        <translation>In questa modalità gli ingressi di un&apos;unità sono riportati sulle uscite dell&apos;altra unità e viceversa</translation>
    </message>
    <message>
        <source>The master radio modem may use the Update Cycle function for periodic update of the I/O</source>
        <translation>Il radiomodem master può usare la funzione Ciclo aggiornamento per l&apos;aggiornamento periodico degli I/O</translation>
    </message>
    <message>
        <source>The master radio modem collects (internally and/or from the external node) and sends data to the slave radiomodem</source>
        <translation>Il radiomodem master raccoglie i dati (internamente e/o dal nodo esterno) e li invia al radiomodem slave</translation>
    </message>
    <message>
        <source>The master radiomodem, normally connected to a scada program, sends data to the slave via routing table</source>
        <translation>Il radiomodem master, di norma collegato a un programma scada, invia i dati allo slave tramite la tabella di instradamento</translation>
    </message>
    <message>
        <source>In this operating mode Master and Slave are equal except for power save feature</source>
        <translation>In questa modalità operativa Master e Slave sono uguali tranne che per il risparmio energetico</translation>
    </message>
    <message>
        <source>The slave radiomodem responds to the packet sent from the master</source>
        <translation>Il radiomodem slave risponde al pacchetto inviato dal master</translation>
    </message>
    <message>
        <source>The slave radio modem (normally connected to a SCADA program) responds to the master radiomodem</source>
        <translation>Il radiomodem slave (di norma collegato a un programma SCADA) risponde al radiomodem master</translation>
    </message>
    <message>
        <source>The slave radiomodem receives commands from the master (modbus data) and executes them</source>
        <translation>Il radiomodem slave riceve comandi dal master (dati modbus) e li esegue</translation>
    </message>
    <message>
        <source>In this operating mode Slave and Master are equal except for power save feature</source>
        <translation>In questa modalità operativa Slave e Master sono uguali tranne che per il risparmio energetico</translation>
    </message>
    <message>
        <source>Time interval of Cycle Update is expressed in Seconds</source>
        <translation>L&apos;intervallo del ciclo di aggiornamento è espresso in secondi</translation>
    </message>
    <message>
        <source>The time interval of Cycle Update is expressed in Seconds</source>
        <translation>L&apos;intervallo del ciclo di aggiornamento è espresso in secondi</translation>
    </message>
    <message>
        <source>Time interval of Cycle Update is expressed in Minutes</source>
        <translation>L&apos;intervallo del ciclo di aggiornamento è espresso in minuti</translation>
    </message>
    <message>
        <source>The time interval of Cycle Update is expressed in Minutes</source>
        <translation>L&apos;intervallo del ciclo di aggiornamento è espresso in minuti</translation>
    </message>
    <message>
        <source>Time interval of Cycle Update is expressed in Hours</source>
        <translation>L&apos;intervallo del ciclo di aggiornamento è espresso in ore</translation>
    </message>
    <message>
        <source>The time interval of Cycle Update is expressed in Hours</source>
        <translation>L&apos;intervallo del ciclo di aggiornamento è espresso in ore</translation>
    </message>
    <message>
        <source>Read the configuration from radio modem</source>
        <translation>Legge la configurazione dal radiomodem</translation>
    </message>
    <message>
        <source>Write all channels</source>
        <translation>Scrive tutti i canali</translation>
    </message>
    <message>
        <source>Load default values</source>
        <translation>Carica i valori predefiniti</translation>
    </message>
    <message>
        <source>Exit from Program</source>
        <translation>Esce dal programma</translation>
    </message>
    <message>
        <source>Dte must send Address before data (in each frame)</source>
        <translation>Il DTE deve inviare l&apos;indirizzo prima dei dati (in ogni frame)</translation>
    </message>
    <message>
        <source>Send the sender address to DTE</source>
        <translation>Invia al DTE l&apos;indirizzo del mittente</translation>
    </message>
    <message>
        <source>Use last received address for data trasmitting</source>
        <translation>Usa l&apos;ultimo indirizzo ricevuto per trasmettere i dati</translation>
    </message>
    <message>
        <source>Enable Packet Acknowledge</source>
        <translation>Attiva la conferma (ACK) dei pacchetti</translation>
    </message>
    <message>
        <source>Send NAK to DTE when no ack received after all repetitions has expired</source>
        <translation>Invia NAK al DTE quando, esaurite tutte le ripetizioni, non è arrivato alcun ACK</translation>
    </message>
    <message>
        <source>Packet repetition number when no acknowledge</source>
        <translation>Numero di ripetizioni del pacchetto in assenza di ACK</translation>
    </message>
    <message>
        <source>Packet repetition number when no acknowledge from radiomodem Slave (The Slave is connected to a SCADA program)</source>
        <translation>Numero di ripetizioni del pacchetto in assenza di ACK dal radiomodem Slave (lo Slave è collegato a un programma SCADA)</translation>
    </message>
    <message>
        <source>Enable broadcasting mode: data to all radiomodems with same System Code</source>
        <translation>Attiva la modalità broadcast: dati a tutti i radiomodem con lo stesso codice di sistema</translation>
    </message>
    <message>
        <source>Set the DTE data timeout before trasmitting a packet</source>
        <translation>Imposta il timeout dei dati dal DTE prima di trasmettere un pacchetto</translation>
    </message>
    <message>
        <source>Set serial port baud rate</source>
        <translation>Imposta la velocità (baud) della porta seriale</translation>
    </message>
    <message>
        <source>No parity is used</source>
        <translation>Nessuna parità</translation>
    </message>
    <message>
        <source>Use parity Even</source>
        <translation>Usa parità pari</translation>
    </message>
    <message>
        <source>Use parity Odd</source>
        <translation>Usa parità dispari</translation>
    </message>
    <message>
        <source>Set the address of this radio modem</source>
        <translation>Imposta l&apos;indirizzo di questo radiomodem</translation>
    </message>
    <message>
        <source>Enables / disables the AES 128 encryption</source>
        <translation>Attiva / disattiva la crittografia AES 128</translation>
    </message>
    <message>
        <source>Sets the key for the AES 128 encryption</source>
        <translation>Imposta la chiave della crittografia AES 128</translation>
    </message>
    <message>
        <source>Enables / Disables the &quot;Listen Before Talk&quot; feature</source>
        <translation>Attiva / disattiva la funzione &quot;Listen Before Talk&quot; (ascolto prima di trasmettere)</translation>
    </message>
    <message>
        <source>Sets low RF Power</source>
        <translation>Imposta la potenza RF bassa</translation>
    </message>
    <message>
        <source>Sets mid RF power</source>
        <translation>Imposta la potenza RF media</translation>
    </message>
    <message>
        <source>Sets high RF power</source>
        <translation>Imposta la potenza RF alta</translation>
    </message>
    <message>
        <source>1 - 254: Power Save reactivation time.   255: always ON unit (see manual)</source>
        <translation>1 - 254: tempo di riattivazione del risparmio energetico.   255: unità sempre accesa (vedere il manuale)</translation>
    </message>
    <message>
        <source>Power Save duty cycle OFF time</source>
        <translation>Tempo OFF del ciclo di risparmio energetico</translation>
    </message>
    <message>
        <source>When the safety timer has expired, the relays switch of the digital outputs will be closed</source>
        <translation>Alla scadenza del timer di sicurezza i relè delle uscite digitali saranno chiusi</translation>
    </message>
    <message>
        <source>When the safety timer has expired, the relays switch of the digital outputs will be open</source>
        <translation>Alla scadenza del timer di sicurezza i relè delle uscite digitali saranno aperti</translation>
    </message>
    <message>
        <source>Time is expressed in hours</source>
        <translation>Il tempo è espresso in ore</translation>
    </message>
    <message>
        <source>Time is expressed in minutes</source>
        <translation>Il tempo è espresso in minuti</translation>
    </message>
    <message>
        <source>This is the time interval (minutes or hours) of the safety timer. Set to 0 to disable this function</source>
        <translation>È l&apos;intervallo (minuti o ore) del timer di sicurezza. Impostare 0 per disattivare questa funzione</translation>
    </message>
    <message>
        <source>The leds indicating the states of the digital input/output are always enabled</source>
        <translation>I led che indicano lo stato degli ingressi/uscite digitali sono sempre attivi</translation>
    </message>
    <message>
        <source>The leds indicating the states of the digital input/output are only enabled by pressing the button</source>
        <translation>I led che indicano lo stato degli ingressi/uscite digitali si attivano solo premendo il tasto</translation>
    </message>
    <message>
        <source>Append diagnostic data to the frame sended to DTE</source>
        <translation>Aggiunge i dati diagnostici al frame inviato al DTE</translation>
    </message>
    <message>
        <source>This field indicate the number of counts reached</source>
        <translation>Questo campo indica il numero di conteggi raggiunto</translation>
    </message>
    <message>
        <source>Sets a starting value for the counter</source>
        <translation>Imposta un valore iniziale per il contatore</translation>
    </message>
    <message>
        <source>Read all channels</source>
        <translation>Legge tutti i canali</translation>
    </message>
    <message>
        <source>Load default values in all channels</source>
        <translation>Carica i valori predefiniti in tutti i canali</translation>
    </message>
    <message>
        <source>Exit from program</source>
        <translation>Esce dal programma</translation>
    </message>
</context>
<context>
    <name>ToolControls</name>
    <message>
        <source>Wait</source>
        <translation>Attendere</translation>
    </message>
</context>
<context>
    <name>UndoControls</name>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Modifica</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>&amp;Annulla</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>&amp;Ripeti</translation>
    </message>
    <message>
        <source>&amp;Undo %1</source>
        <translation>&amp;Annulla %1</translation>
    </message>
    <message>
        <source>&amp;Redo %1</source>
        <translation>&amp;Ripeti %1</translation>
    </message>
</context>
<context>
    <name>UnitFields</name>
    <message>
        <source>On</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Operating mode</source>
        <translation>Modalità operativa</translation>
    </message>
    <message>
        <source>Master / Slave</source>
        <translation>Master / Slave</translation>
    </message>
    <message>
        <source>Master</source>
        <translation>Master</translation>
    </message>
    <message>
        <source>Slave</source>
        <translation>Slave</translation>
    </message>
    <message>
        <source>Band</source>
        <translation>Banda</translation>
    </message>
    <message>
        <source>code %1</source>
        <translation>codice %1</translation>
    </message>
    <message>
        <source>Band %1 (%2–%3 MHz)</source>
        <translation>Banda %1 (%2–%3 MHz)</translation>
    </message>
    <message>
        <source>Canalization</source>
        <translation>Spaziatura canali</translation>
    </message>
    <message>
        <source>COM port</source>
        <translation>Porta COM</translation>
    </message>
    <message>
        <source>Output Analog Supply</source>
        <translation>Alim. uscita analogica</translation>
    </message>
    <message>
        <source>Node Supply 18V</source>
        <translation>Alim. nodo 18V</translation>
    </message>
    <message>
        <source>Analog Supply 18V</source>
        <translation>Alim. analogica 18V</translation>
    </message>
    <message>
        <source>Sensor Stab.Time</source>
        <translation>T. stab. sensore</translation>
    </message>
    <message>
        <source>node/sens. S.Time</source>
        <translation>T. stab. nodo/sens.</translation>
    </message>
    <message>
        <source>Ext node boot Time</source>
        <translation>T. avvio nodo est.</translation>
    </message>
    <message>
        <source>Boot Time</source>
        <translation>Tempo di avvio</translation>
    </message>
    <message>
        <source>Cycle Update</source>
        <translation>Ciclo aggiornamento</translation>
    </message>
    <message>
        <source>Cycle Update unit</source>
        <translation>Unità del ciclo aggiornamento</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>Secondi</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>Minuti</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>Ore</translation>
    </message>
    <message>
        <source>Master unit quantity</source>
        <translation>Numero unità Master</translation>
    </message>
    <message>
        <source>Ext. Node Address</source>
        <translation>Indirizzo nodo est.</translation>
    </message>
    <message>
        <source>Starting Address</source>
        <translation>Indirizzo iniziale</translation>
    </message>
    <message>
        <source>Quantity</source>
        <translation>Quantità</translation>
    </message>
    <message>
        <source>Modbus Timeout</source>
        <translation>Timeout Modbus</translation>
    </message>
    <message>
        <source>Int. Node Address</source>
        <translation>Indirizzo nodo int.</translation>
    </message>
    <message>
        <source>Own Address</source>
        <translation>Indirizzo proprio</translation>
    </message>
    <message>
        <source>Target Address</source>
        <translation>Indirizzo destinazione</translation>
    </message>
    <message>
        <source>Own route System Code</source>
        <translation>Codice di sistema del percorso proprio</translation>
    </message>
    <message>
        <source>Own route Digipeaters</source>
        <translation>Digipeater del percorso proprio</translation>
    </message>
    <message>
        <source>none</source>
        <translation>nessuno</translation>
    </message>
    <message>
        <source>Use last RX address for TX</source>
        <translation>Ultimo indirizzo RX per TX</translation>
    </message>
    <message>
        <source>Address from DTE</source>
        <translation>Indirizzo dal DTE</translation>
    </message>
    <message>
        <source>Broadcasting</source>
        <translation>Broadcast</translation>
    </message>
    <message>
        <source>Address to DTE</source>
        <translation>Indirizzo al DTE</translation>
    </message>
    <message>
        <source>Baud Rate</source>
        <translation>Velocità (baud)</translation>
    </message>
    <message>
        <source>Parity</source>
        <translation>Parità</translation>
    </message>
    <message>
        <source>None</source>
        <translation>Nessuna</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Pari</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Dispari</translation>
    </message>
    <message>
        <source>Interface</source>
        <translation>Interfaccia</translation>
    </message>
    <message>
        <source>RS-485</source>
        <translation>RS-485</translation>
    </message>
    <message>
        <source>RS-232</source>
        <translation>RS-232</translation>
    </message>
    <message>
        <source>Hardware flow control (RS-232)</source>
        <translation>Controllo di flusso hardware (RS-232)</translation>
    </message>
    <message>
        <source>DTE Timeout</source>
        <translation>Timeout DTE</translation>
    </message>
    <message>
        <source>Append diagnostic data to DTE frames</source>
        <translation>Dati diagnostici nei frame al DTE</translation>
    </message>
    <message>
        <source>Packet ACK</source>
        <translation>ACK pacchetto</translation>
    </message>
    <message>
        <source>NAK to DTE</source>
        <translation>NAK al DTE</translation>
    </message>
    <message>
        <source>Repetitions</source>
        <translation>Ripetizioni</translation>
    </message>
    <message>
        <source>I/O LEDs</source>
        <translation>LED I/O</translation>
    </message>
    <message>
        <source>Always on</source>
        <translation>Sempre accesi</translation>
    </message>
    <message>
        <source>On button press</source>
        <translation>A tasto premuto</translation>
    </message>
    <message>
        <source>RF Power</source>
        <translation>Potenza RF</translation>
    </message>
    <message>
        <source>Low power</source>
        <translation>Bassa</translation>
    </message>
    <message>
        <source>Mid power</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>High power</source>
        <translation>Alta</translation>
    </message>
    <message>
        <source>Power Save OFF time</source>
        <translation>Tempo OFF risparmio energetico</translation>
    </message>
    <message>
        <source>Power Save Reactivation time</source>
        <translation>Tempo di riattivazione risparmio energetico</translation>
    </message>
    <message>
        <source>LBT (listen before talk)</source>
        <translation>LBT (Listen Before Talk)</translation>
    </message>
    <message>
        <source>AES 128</source>
        <translation>AES 128</translation>
    </message>
    <message>
        <source>AES Key</source>
        <translation>Chiave AES</translation>
    </message>
    <message>
        <source>Safety Timer Interval</source>
        <translation>Intervallo timer di sicurezza</translation>
    </message>
    <message>
        <source>Safety Timer unit</source>
        <translation>Unità timer di sicurezza</translation>
    </message>
    <message>
        <source>Output relays on expiry</source>
        <translation>Relè delle uscite alla scadenza</translation>
    </message>
    <message>
        <source>Closed</source>
        <translation>Chiusi</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Aperti</translation>
    </message>
    <message>
        <source>Link</source>
        <translation>Collega</translation>
    </message>
    <message>
        <source>Ch 2</source>
        <translation>Can 2</translation>
    </message>
    <message>
        <source>Ch 3</source>
        <translation>Can 3</translation>
    </message>
    <message>
        <source>Ch 1 RX</source>
        <translation>Can 1 RX</translation>
    </message>
    <message>
        <source>Ch 1 TX</source>
        <translation>Can 1 TX</translation>
    </message>
    <message>
        <source>Ch 2 RX</source>
        <translation>Can 2 RX</translation>
    </message>
    <message>
        <source>Ch 2 TX</source>
        <translation>Can 2 TX</translation>
    </message>
    <message>
        <source>Ch 3 RX</source>
        <translation>Can 3 RX</translation>
    </message>
    <message>
        <source>Ch 3 TX</source>
        <translation>Can 3 TX</translation>
    </message>
    <message>
        <source>Spare bytes (not on the form)</source>
        <translation>Byte di riserva (non nel modulo)</translation>
    </message>
</context>
<context>
    <name>UnitList</name>
    <message>
        <source>line %1, column %2 (%3): </source>
        <translation>riga %1, colonna %2 (%3): </translation>
    </message>
    <message>
        <source>line %1, column %2: </source>
        <translation>riga %1, colonna %2: </translation>
    </message>
    <message>
        <source>line %1: </source>
        <translation>riga %1: </translation>
    </message>
    <message>
        <source>no such field</source>
        <translation>campo inesistente</translation>
    </message>
    <message>
        <source>not used in the template&apos;s mode with these options: the form disables it</source>
        <translation>non usato nella modalità del modello con queste opzioni: il modulo lo disattiva</translation>
    </message>
    <message>
        <source> (%1 of the template)</source>
        <translation> (%1 del modello)</translation>
    </message>
    <message>
        <source>more than %1 bytes: no unit list of a bench</source>
        <translation>più di %1 byte: non è l&apos;elenco di unità di un banco</translation>
    </message>
    <message>
        <source>line %1: not text (byte 0x%2)</source>
        <translation>riga %1: non è testo (byte 0x%2)</translation>
    </message>
    <message>
        <source>not UTF-8 text</source>
        <translation>non è testo UTF-8</translation>
    </message>
    <message>
        <source>a quote is left open</source>
        <translation>una virgoletta resta aperta</translation>
    </message>
    <message>
        <source>%1 is named twice</source>
        <translation>%1 è nominato due volte</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is no field name</source>
        <translation>&quot;%1&quot; non è il nome di un campo</translation>
    </message>
    <message>
        <source>more than %1 rows: no unit list of a bench</source>
        <translation>più di %1 righe: non è l&apos;elenco di unità di un banco</translation>
    </message>
    <message>
        <source>%1 cells where the header names %2</source>
        <translation>%1 celle dove l&apos;intestazione ne nomina %2</translation>
    </message>
    <message>
        <source>a label of 1 to %1 characters</source>
        <translation>un&apos;etichetta da 1 a %1 caratteri</translation>
    </message>
    <message>
        <source>label %1 is given on line %2 already</source>
        <translation>l&apos;etichetta %1 è già data alla riga %2</translation>
    </message>
    <message>
        <source>own address %1 is given on line %2 already</source>
        <translation>l&apos;indirizzo proprio %1 è già dato alla riga %2</translation>
    </message>
    <message>
        <source>empty: no header row and no unit</source>
        <translation>vuoto: nessuna riga di intestazione e nessuna unità</translation>
    </message>
    <message>
        <source>no unit: the list has only its header row</source>
        <translation>nessuna unità: l&apos;elenco ha solo la riga di intestazione</translation>
    </message>
</context>
<context>
    <name>knet7::BatchRun</name>
    <message>
        <source>in progress</source>
        <translation>in corso</translation>
    </message>
    <message>
        <source>verified</source>
        <translation>verificata</translation>
    </message>
    <message>
        <source>failed</source>
        <translation>non riuscita</translation>
    </message>
    <message>
        <source>skipped</source>
        <translation>saltata</translation>
    </message>
    <message>
        <source>interrupted</source>
        <translation>interrotta</translation>
    </message>
    <message>
        <source>waiting</source>
        <translation>in attesa</translation>
    </message>
    <message>
        <source>%1 of %2 verified</source>
        <translation>%1 di %2 verificate</translation>
    </message>
    <message>
        <source>%1 verified</source>
        <translation>%1 verificate</translation>
    </message>
    <message>
        <source>, %1 failed</source>
        <translation>, %1 non riuscite</translation>
    </message>
    <message>
        <source>, %1 skipped</source>
        <translation>, %1 saltate</translation>
    </message>
    <message>
        <source>, %1 interrupted</source>
        <translation>, %1 interrotte</translation>
    </message>
    <message>
        <source>Every row of the list is verified already</source>
        <translation>Tutte le righe dell&apos;elenco sono già verificate</translation>
    </message>
    <message>
        <source>No row is free</source>
        <translation>Nessuna riga è libera</translation>
    </message>
    <message>
        <source>Connect and power a unit on each port</source>
        <translation>Collegare e alimentare un&apos;unità su ogni porta</translation>
    </message>
    <message>
        <source>Connect and power the first unit</source>
        <translation>Collegare e alimentare la prima unità</translation>
    </message>
    <message>
        <source>Writing...</source>
        <translation>Scrittura...</translation>
    </message>
    <message>
        <source>Reading back...</source>
        <translation>Rilettura...</translation>
    </message>
    <message>
        <source>Rows by own address need a unit list with an OwnAddress column</source>
        <translation>Le righe per indirizzo proprio richiedono un elenco di unità con una colonna OwnAddress</translation>
    </message>
    <message>
        <source>No run folder is given</source>
        <translation>Nessuna cartella della serie indicata</translation>
    </message>
    <message>
        <source>%1: the run&apos;s folder cannot be made</source>
        <translation>%1: impossibile creare la cartella della serie</translation>
    </message>
    <message>
        <source>%1: the folder holds the log of a run already: resume it or choose another folder</source>
        <translation>%1: la cartella contiene già il registro di una serie: riprenderla o scegliere un&apos;altra cartella</translation>
    </message>
    <message>
        <source>Stopped</source>
        <translation>Fermata</translation>
    </message>
    <message>
        <source>Run complete</source>
        <translation>Serie completata</translation>
    </message>
    <message>
        <source>Stopped: the port is in use</source>
        <translation>Fermata: la porta è in uso</translation>
    </message>
    <message>
        <source>Waiting: the rows left are on the other slots</source>
        <translation>In attesa: le righe rimaste sono sugli altri slot</translation>
    </message>
    <message>
        <source>Paused — Resume goes on</source>
        <translation>In pausa — Riprendi prosegue</translation>
    </message>
    <message>
        <source>Stopped: %1</source>
        <translation>Fermata: %1</translation>
    </message>
    <message>
        <source>Waiting for the next unit to answer</source>
        <translation>In attesa che la prossima unità risponda</translation>
    </message>
    <message>
        <source>%1 is still connected: disconnect it</source>
        <translation>%1 è ancora collegata: scollegarla</translation>
    </message>
    <message>
        <source>Slot %1: %2</source>
        <translation>Slot %1: %2</translation>
    </message>
    <message>
        <source>Waiting for the last unit to go</source>
        <translation>In attesa che l&apos;ultima unità venga scollegata</translation>
    </message>
    <message>
        <source>Stopped: the log cannot be written - %1</source>
        <translation>Fermata: impossibile scrivere il registro - %1</translation>
    </message>
    <message>
        <source>Unit %1: reading</source>
        <translation>Unità %1: lettura</translation>
    </message>
    <message>
        <source>Reading...</source>
        <translation>Lettura...</translation>
    </message>
    <message>
        <source>The unit that holds the template</source>
        <translation>L&apos;unità che contiene il modello</translation>
    </message>
    <message>
        <source>This unit holds the template already — disconnect it</source>
        <translation>Questa unità contiene già il modello — scollegarla</translation>
    </message>
    <message>
        <source>The unit of row %1</source>
        <translation>L&apos;unità della riga %1</translation>
    </message>
    <message>
        <source>The unit of row %1 (%2) is verified already — disconnect it</source>
        <translation>L&apos;unità della riga %1 (%2) è già verificata — scollegarla</translation>
    </message>
    <message>
        <source>Row %1 (%2): the unit holds it whole; finished</source>
        <translation>Riga %1 (%2): l&apos;unità la contiene per intero; completata</translation>
    </message>
    <message>
        <source>Is this the unit that was being written when the run stopped? Row %1 (%2), backed up in %3. Yes finishes it on this unit; No gives this unit the next free row.</source>
        <translation>È questa l&apos;unità che si stava scrivendo quando la serie si è fermata? Riga %1 (%2), copia di sicurezza in %3. Sì la completa su questa unità; No dà a questa unità la prossima riga libera.</translation>
    </message>
    <message>
        <source>Is this the unit that was being written when the run stopped? Unit %1, backed up in %2. Yes finishes it on this unit; No gives this unit the next free row.</source>
        <translation>È questa l&apos;unità che si stava scrivendo quando la serie si è fermata? Unità %1, copia di sicurezza in %2. Sì la completa su questa unità; No dà a questa unità la prossima riga libera.</translation>
    </message>
    <message>
        <source>Unit %1: writing row %2</source>
        <translation>Unità %1: scrittura della riga %2</translation>
    </message>
    <message>
        <source>Unit %1: writing</source>
        <translation>Unità %1: scrittura</translation>
    </message>
    <message>
        <source>Verified — connect the next unit</source>
        <translation>Verificata — collegare la prossima unità</translation>
    </message>
    <message>
        <source>Failed: %1 — set this unit aside: it may hold part of row %2 (%3); connect the next unit</source>
        <translation>Non riuscita: %1 — mettere da parte questa unità: potrebbe contenere parte della riga %2 (%3); collegare la prossima unità</translation>
    </message>
    <message>
        <source>Failed: %1 — set this unit aside: it may hold part of the template; connect the next unit</source>
        <translation>Non riuscita: %1 — mettere da parte questa unità: potrebbe contenere parte del modello; collegare la prossima unità</translation>
    </message>
    <message>
        <source>Failed: %1 — connect the next unit</source>
        <translation>Non riuscita: %1 — collegare la prossima unità</translation>
    </message>
    <message>
        <source>Skipped: %1 — connect the next unit</source>
        <translation>Saltata: %1 — collegare la prossima unità</translation>
    </message>
    <message>
        <source>Unit %1</source>
        <translation>Unità %1</translation>
    </message>
    <message>
        <source>Unit %1 done: connect the next unit</source>
        <translation>Unità %1 terminata: collegare la prossima unità</translation>
    </message>
    <message>
        <source>Slot %1 (%2): %3</source>
        <translation>Slot %1 (%2): %3</translation>
    </message>
    <message>
        <source>%1: %2 verified, %3 failed, %4 skipped</source>
        <translation>%1: %2 verificate, %3 non riuscite, %4 saltate</translation>
    </message>
    <message>
        <source>%1 - log: %2</source>
        <translation>%1 - registro: %2</translation>
    </message>
    <message>
        <source>Row %1 (%2) was being written to the unit backed up in %3 when the run stopped: connect that unit to finish it</source>
        <translation>La riga %1 (%2) era in scrittura sull&apos;unità salvata in %3 quando la serie si è fermata: collegare quell&apos;unità per completarla</translation>
    </message>
    <message>
        <source>Unit %1 was being written (backed up in %2) when the run stopped: connect it to finish it</source>
        <translation>L&apos;unità %1 era in scrittura (copia di sicurezza in %2) quando la serie si è fermata: collegarla per completarla</translation>
    </message>
    <message>
        <source>Connect a unit</source>
        <translation>Collegare un&apos;unità</translation>
    </message>
    <message>
        <source>Connect unit %1</source>
        <translation>Collegare l&apos;unità %1</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>%1 (row %2)</source>
        <translation>%1 (riga %2)</translation>
    </message>
    <message>
        <source> — the run stops after this unit</source>
        <translation> — la serie si ferma dopo questa unità</translation>
    </message>
    <message>
        <source> — pausing after this unit</source>
        <translation> — pausa dopo questa unità</translation>
    </message>
    <message>
        <source>read-back differs: %1</source>
        <translation>la rilettura differisce: %1</translation>
    </message>
    <message>
        <source>read-back: %1</source>
        <translation>rilettura: %1</translation>
    </message>
    <message>
        <source>write: The unit refused the configuration (NAK)</source>
        <translation>scrittura: l&apos;unità ha rifiutato la configurazione (NAK)</translation>
    </message>
    <message>
        <source>write: %1</source>
        <translation>scrittura: %1</translation>
    </message>
    <message>
        <source>the run was stopped before the write</source>
        <translation>la serie è stata fermata prima della scrittura</translation>
    </message>
    <message>
        <source>by the technician</source>
        <translation>dal tecnico</translation>
    </message>
    <message>
        <source>the read could not start</source>
        <translation>la lettura non è potuta partire</translation>
    </message>
    <message>
        <source>read: %1</source>
        <translation>lettura: %1</translation>
    </message>
    <message>
        <source>backup not saved: %1</source>
        <translation>copia di sicurezza non salvata: %1</translation>
    </message>
    <message>
        <source>no row for own address %1</source>
        <translation>nessuna riga per l&apos;indirizzo proprio %1</translation>
    </message>
    <message>
        <source>row %1 of own address %2 is skipped</source>
        <translation>la riga %1 dell&apos;indirizzo proprio %2 è saltata</translation>
    </message>
    <message>
        <source>row %1 of own address %2 waits for the unit whose write was interrupted</source>
        <translation>la riga %1 dell&apos;indirizzo proprio %2 attende l&apos;unità la cui scrittura è stata interrotta</translation>
    </message>
    <message>
        <source>row %1 of own address %2 is done already</source>
        <translation>la riga %1 dell&apos;indirizzo proprio %2 è già completata</translation>
    </message>
    <message>
        <source>no row left</source>
        <translation>nessuna riga rimasta</translation>
    </message>
    <message>
        <source>no row left: the rows left wait for the units whose write was interrupted</source>
        <translation>nessuna riga rimasta: le righe rimaste attendono le unità la cui scrittura è stata interrotta</translation>
    </message>
</context>
<context>
    <name>knet7::CommPort</name>
    <message>
        <source>the port is already open in this program</source>
        <translation>la porta è già aperta in questo programma</translation>
    </message>
</context>
<context>
    <name>knet7::InProcessCommPort</name>
    <message>
        <source>the simulated device no longer exists</source>
        <translation>il dispositivo simulato non esiste più</translation>
    </message>
    <message>
        <source>another port of this program is connected to %1</source>
        <translation>un&apos;altra porta di questo programma è collegata a %1</translation>
    </message>
    <message>
        <source>%1 hung up; the port is closed</source>
        <translation>%1 ha riagganciato; la porta è chiusa</translation>
    </message>
</context>
<context>
    <name>knet7::MappedCommPort</name>
    <message>
        <source>COM %1 is not connected to any device on this computer</source>
        <translation>COM %1 non è collegata ad alcun dispositivo di questo computer</translation>
    </message>
</context>
<context>
    <name>knet7::PortMap</name>
    <message>
        <source>simulated radio modem</source>
        <translation>radiomodem simulato</translation>
    </message>
    <message>
        <source>given on the command line</source>
        <translation>indicato sulla riga di comando</translation>
    </message>
    <message>
        <source>%1 (gone)</source>
        <translation>%1 (scollegato)</translation>
    </message>
    <message>
        <source>the simulated radio modem</source>
        <translation>il radiomodem simulato</translation>
    </message>
    <message>
        <source>The serial device used last time, %1 on %2, is not connected: choose a port in Options &gt; Serial port selector</source>
        <translation>Il dispositivo seriale usato l&apos;ultima volta, %1 su %2, non è collegato: scegliere una porta in Opzioni &gt; Selezione porta seriale</translation>
    </message>
    <message>
        <source>The serial device used last time, %1, is not connected: choose a port in Options &gt; Serial port selector</source>
        <translation>Il dispositivo seriale usato l&apos;ultima volta, %1, non è collegato: scegliere una porta in Opzioni &gt; Selezione porta seriale</translation>
    </message>
</context>
<context>
    <name>knet7::RadioModem</name>
    <message>
        <source>Simulated K-NET-7 radio modem (built in)</source>
        <translation>Radiomodem K-NET-7 simulato (integrato)</translation>
    </message>
</context>
<context>
    <name>knet7::SerialCommPort</name>
    <message>
        <source>there is no device %1</source>
        <translation>il dispositivo %1 non esiste</translation>
    </message>
    <message>
        <source>another program is using %1; close it and try again</source>
        <translation>un altro programma sta usando %1; chiuderlo e riprovare</translation>
    </message>
    <message>
        <source>%1 cannot be opened: %2</source>
        <translation>impossibile aprire %1: %2</translation>
    </message>
    <message>
        <source>%1 does not take the settings %2: %3</source>
        <translation>%1 non accetta le impostazioni %2: %3</translation>
    </message>
    <message>
        <source>the device %1 went away (adapter unplugged or line hung up); the port is closed</source>
        <translation>il dispositivo %1 è scomparso (adattatore scollegato o linea chiusa); la porta è chiusa</translation>
    </message>
</context>
<context>
    <name>knet7::SingleInstance</name>
    <message>
        <source>Program already running</source>
        <translation>Programma già in esecuzione</translation>
    </message>
</context>
<context>
    <name>knet7::UnitBench</name>
    <message>
        <source>Simulated bench of %1 K-NET-7 radio modems</source>
        <translation>Banco simulato di %1 radiomodem K-NET-7</translation>
    </message>
</context>
</TS>
