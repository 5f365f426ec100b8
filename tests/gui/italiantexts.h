#pragma once
// The window in Italian for a test: the catalogues the program installs when the desktop
// asks for Italian (LANG=it_IT.UTF-8), from the build tree, for the life of the object.
// Windows made meanwhile take their Italian texts.

#include "translations.h"

#include "shell/language.h"

#include <QProcessEnvironment>
#include <QtGlobal>

struct ItalianTexts {
    Translations translations;

    ItalianTexts() {
        QProcessEnvironment desktop;
        desktop.insert(QStringLiteral("LANG"), QStringLiteral("it_IT.UTF-8"));
        const QString language =
            translations.install(knet7::UiLanguage(knet7::LanguageChoice::System, desktop),
                                 Translations::Directory(QStringLiteral(KNET7_BINARY_DIR "/src")));
        if (language != QLatin1String(knet7::kItalianLanguage))
            qFatal("ItalianTexts: no Italian catalogue in %s",
                   qPrintable(Translations::Directory(QStringLiteral(KNET7_BINARY_DIR "/src"))));
    }
};
