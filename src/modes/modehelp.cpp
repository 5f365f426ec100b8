/*
 * Supplies the help text of each operating mode as Qt strings, with topics 1 to 4 standing for
 * Mirror, Low Energy, Modbus standard and Radiomodem. These are the same numbers kModeFrames
 * stores as HelpTopic, the mode code plus one. Two per-language switches hold one literal per
 * topic, and ModeHelpText joins them for the help window. The three functions share no state and
 * may be called in any order, and a topic outside 1..4 yields an empty QString.
 */
#include "modes/modehelp.h"

namespace knet7 {

// Each case returns a QStringLiteral, so the text is not assembled at run time. The topic number
// must match the HelpTopic of the mode frame whose help button asks for it; the Mirror frame, for
// example, passes 1.
QString ModeHelpEnglish(int topic) {
    switch (topic) {
    // Topic 1, Mirror: point-to-point replication of two digital inputs and the analog channels,
    // plus the Slave's diagnostic frame and its at?/AT? query.
    case 1:
        return QStringLiteral(
            "In Mirror mode the status of the first two digital inputs of one unit is replicated "
            "on the two digital outputs in a remote unit and vice versa. The two channels "
            "dedicated to the analog inputs are also remotely replicated. The mirror mode can "
            "only work between two radiomodem unit (point to point) and can lean to digipeater "
            "for extend the route of the radio link. When the Slave unit receive a packet from "
            "the master, the Slave sends the collected diagnostic parameters over the serial "
            "port; these are: status of digital inputs and outputs, RSSI, battery voltage and "
            "elapsed time since the last update of the parameters. On the Slave unit it is also "
            "possible read the diagnostic parameters by sending the command at? or AT? on the "
            "serial port.");
    // Topic 2, Low Energy: periodic Master packets to a Slave linked to SCADA, with at most
    // sixteen Masters.
    case 2:
        return QStringLiteral(
            "In Low Energy mode the radiomodem configured as a Master transmit a packet (at a "
            "regular intervals) to a slave radiomodem connected to a SCADA software. The modbus "
            "packet sent contains the status of the analog and digital inputs of the related "
            "Master device. Also the value of a Modbus node connected to the Master is added to "
            "the packet; are also present in the sended packet the diagnostic parameters. The "
            "maximum number of Master unit is limited to sixteen");
    // Topic 3, Modbus standard: forwarding through a routing table to up to 255 addresses, with
    // eight external nodes per Slave.
    case 3:
        return QStringLiteral(
            "In Standard Modbus mode the radio modem configured as Master (the center unit of a "
            "star network) is connected via the RS485 serial port to a SCADA software. The "
            "Master radiomodem receives a frame from the Scada and forwards the packet through "
            "the network relying on a routing table. It is possible to address up to 255 nodes "
            "(modbus address) and each node can have its own dedicated routing. For each "
            "radiomodem slave on the network it is possible to connect up to a maximum of eight "
            "external modbus nodes (sensors, actuators, etc.). The same radiomodem Slave have "
            "their own modbus node value through which you can read and/or write the "
            "inputs/outputs of each unit.");
    // Topic 4, Radiomodem: data exchange between units, frames up to 1024 bytes over RS485, and
    // digipeaters for coverage.
    case 4:
        return QStringLiteral(
            "In Radiomodem mode is possible to send data between the different units in the "
            "network. The maximum size of a frame sent through the RS485 serial port is of 1024 "
            "bytes. In this mode, you can extend the coverage area of the network by using one "
            "or more digipeaters.");
    // Any other topic, including 0 and negative numbers, gives an empty QString rather than an
    // error.
    default:
        return QString();
    }
}

// Follows ModeHelpEnglish case for case. A topic added to one switch needs the same number in the
// other, or ModeHelpText shows one language, the line breaks and nothing after them.
QString ModeHelpItalian(int topic) {
    switch (topic) {
    case 1:
        return QStringLiteral(
            "Nella modalità Mirror lo stato dei primi due ingressi digitali di una unità è "
            "replicato sulle due uscite digitali in una unità remota e viceversa. Anche i due "
            "canali dedicati agli ingressi analogici sono replicati in remoto. La modalità "
            "mirror può funzionare soltanto tra due unità radiomodem (punto a punto) e può "
            "appoggiarsi a digipeater per estendere la tratta del collegamento radio. Nell'unità "
            "Slave, ad ogni ricezione di un pacchetto dall'unità Master, viene inviato sulla "
            "seriale un frame contenente i parametri di diagnostica: stato degli ingressi e "
            "uscite digitali, RSSI, tensione di batteria ed il tempo trascorso dall'ultimo "
            "aggiornamento dei parametri. Sempre sull'unità Slave è inoltre possibile leggere i "
            "parametri di diagnostica inviando sulla porta seriale il comando at? oppure AT?");
    case 2:
        return QStringLiteral(
            "Nella modalità Low Energy i radiomodem configurati come Master trasmettono, ad "
            "intervalli regolari configurabili, verso un radiomodem Slave connesso ad un "
            "software SCADA. Il pacchetto modbus inviato contiene lo stato degli ingressi "
            "analogici e digitali della relativa periferica Master più i valori del nodo modbus "
            "ad essa collegata. Nell'invio sono presenti anche i parametri di diagnostica. Il "
            "numero massimo possibile di periferiche Master è limitato è sedici");
    case 3:
        return QStringLiteral(
            "Nella modalità Modbus Standard il radiomodem configurato come Master (centro "
            "stella) è collegato attraverso la porta seriale RS485 ad un software SCADA. Il "
            "radiomodem Master che riceve un frame dallo Scada, inoltra il pacchetto attraverso "
            "la rete appoggiandosi ad una tabella di routing. E' possibile indirizzare fino a "
            "255 nodi e ciascun nodo può avere il proprio routing dedicato. Ad ogni singolo "
            "radiomodem Slave presente nella rete è possibile collegare fino ad un massimo di 8 "
            "nodi esterni modbus (sensori, attuatori etc). Gli stessi radiomodem Slave hanno un "
            "proprio valore di nodo modbus tramite il quale è possibile leggere e/o scrivere gli "
            "ingressi/uscite di ciascuna unità.");
    case 4:
        return QStringLiteral(
            "Nella modalità Radiomodem è possibile l'invio dei dati tra le diverse unità "
            "presenti nella rete. Il limite massimo della dimensione di un frame inviato "
            "attraverso la porta seriale RS485 è di di 1024 byte. Anche in questa modalità è "
            "possibile estendere l'area di copertura della rete tramite l'utilizzo di "
            "digipeaters.");
    // This is the same fallback as the English switch, so both languages agree on which topics
    // exist.
    default:
        return QString();
    }
}

QString ModeHelpText(int topic) {
    // The range is checked here because for an unknown topic the two switches would only return
    // empty halves, and the joined result would still be three bare line breaks. Topic 5, for
    // example, gives an empty string.
    if (topic < kFirstHelpTopic || topic > kLastHelpTopic)
        return QString();
    // The first CRLF ends the English paragraph and the other two leave two blank lines before the
    // Italian one. For topic 4 the result is the Radiomodem paragraph, a two-line gap, and its
    // Italian translation.
    return ModeHelpEnglish(topic) + QStringLiteral("\r\n\r\n\r\n") + ModeHelpItalian(topic);
}

} // namespace knet7
