/*
 * Loads the program's catalogue and Qt's own for a language and installs them into the
 * application. remove() takes both out again, and install() and the destructor call it first, so
 * only one language is installed at a time and none outlives the object.
 */
#include "translations.h"

#include "programinfo.h"

#include "shell/language.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

QString Translations::Directory(const QString& programDir) {
    return QDir::cleanPath(programDir + QLatin1Char('/') +
                           QStringLiteral(KNET7_TRANSLATIONS_FROM_PROGRAM));
}

QString Translations::Directory() {
    return Directory(QCoreApplication::applicationDirPath());
}

Translations::~Translations() {
    remove();
}

QString Translations::install(const QString& language, const QString& directory) {
    remove();
    const QString english = QString::fromLatin1(knet7::kEnglishLanguage);
    // English, or a program catalogue that will not load, installs nothing and leaves installed_
    // false, so the caller is told "en".
    if (language == english || !program_.load(QStringLiteral("knet7_") + language, directory))
        return english;
    QCoreApplication::installTranslator(&program_);
    if (qt_.load(QStringLiteral("qtbase_") + language,
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt_);
    installed_ = true;
    return language;
}

void Translations::remove() {
    if (!installed_)
        return;
    QCoreApplication::removeTranslator(&program_);
    QCoreApplication::removeTranslator(&qt_);
    installed_ = false;
}
