#pragma once
// The window's texts in the technician's language: the program's own catalogue
// (knet7_<language>.qm, installed beside the manual and laid out the same way in the
// build tree) and Qt's own (qtbase_<language>.qm, for the buttons of the standard
// dialogs), installed into the application for the whole run. Only the window installs
// them: knet7ctl and knet7-sim, which share the core's texts, stay in English.

#include <QString>
#include <QTranslator>

class Translations {
public:
    // The folder of the catalogues for a program whose executable is in `programDir`.
    static QString Directory(const QString& programDir);
    // The folder of this program's catalogues.
    static QString Directory();

    Translations() = default;
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;
    // The catalogues leave the application with this object.
    ~Translations();

    // Installs the catalogues of `language` ("it") from `directory`. English is the
    // program's own text and needs none. Returns the language the window now shows:
    // `language` when its catalogue was there, "en" otherwise. Qt's own catalogue is
    // taken where Qt keeps it when it is installed (Debian: qt6-translations-l10n).
    QString install(const QString& language, const QString& directory = Directory());
    // Takes the catalogues out again: the window's texts are English from then on.
    void remove();

private:
    QTranslator program_;
    QTranslator qt_;
    bool installed_ = false;
};
