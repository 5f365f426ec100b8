/*
 * Maps a language choice to and from its settings key, and resolves the window's language. A fixed
 * choice gives its code directly. System reads the locale variables and LANGUAGE from the given
 * environment. Every result is one of the two known codes, with English when nothing known is
 * found.
 */
#include "shell/language.h"

#include <QProcessEnvironment>
#include <QStringList>

namespace knet7 {

namespace {

// The language part of a locale or language name: "it_IT.UTF-8@euro" -> "it".
QString languageOf(const QString& name) {
    QString language = name.trimmed();
    // Cutting at each mark in turn leaves the text before the earliest of them, whatever order
    // they come in. A name with none of them stays whole, only trimmed and lowercased.
    for (const QChar end :
         {QLatin1Char('_'), QLatin1Char('-'), QLatin1Char('.'), QLatin1Char('@')}) {
        const qsizetype at = language.indexOf(end);
        if (at >= 0)
            language.truncate(at);
    }
    return language.toLower();
}

bool known(const QString& language) {
    return language == QLatin1String(kEnglishLanguage) ||
           language == QLatin1String(kItalianLanguage);
}

} // namespace

QString LanguageChoiceKey(LanguageChoice choice) {
    switch (choice) {
    case LanguageChoice::English:
        return QString::fromLatin1(kEnglishLanguage);
    case LanguageChoice::Italian:
        return QString::fromLatin1(kItalianLanguage);
    case LanguageChoice::System:
        break;
    }
    return QStringLiteral("system");
}

std::optional<LanguageChoice> ParseLanguageChoice(const QString& key) {
    for (const LanguageChoice choice :
         {LanguageChoice::System, LanguageChoice::English, LanguageChoice::Italian}) {
        // Matching ignores case and surrounding spaces, so " IT " parses as Italian. The keys come
        // from LanguageChoiceKey, so parsing and writing stay in step.
        if (key.trimmed().compare(LanguageChoiceKey(choice), Qt::CaseInsensitive) == 0)
            return choice;
    }
    return std::nullopt;
}

QString SystemLanguage(const QProcessEnvironment& environment) {
    QString locale;
    // An unset or empty variable falls through to the next one. The first non-empty one names the
    // locale.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = environment.value(QString::fromLatin1(variable));
        if (!locale.isEmpty())
            break;
    }
    const QString language = languageOf(locale);
    // No locale, "C" or "POSIX" ends the search here, so LANGUAGE is not consulted.
    if (language.isEmpty() || language == QLatin1String("c") || language == QLatin1String("posix"))
        return QString::fromLatin1(kEnglishLanguage);
    // LANGUAGE: the languages wanted, in order, before the locale's own.
    QStringList wanted = environment.value(QStringLiteral("LANGUAGE")).split(QLatin1Char(':'));
    // The locale itself is tried after every LANGUAGE entry. For example, LANGUAGE "de:it" with
    // LANG "en_US.UTF-8" gives "it", because "de" is not known.
    wanted << locale;
    for (const QString& name : wanted) {
        if (known(languageOf(name)))
            return languageOf(name);
    }
    return QString::fromLatin1(kEnglishLanguage);
}

QString UiLanguage(LanguageChoice choice, const QProcessEnvironment& environment) {
    switch (choice) {
    case LanguageChoice::English:
        return QString::fromLatin1(kEnglishLanguage);
    case LanguageChoice::Italian:
        return QString::fromLatin1(kItalianLanguage);
    case LanguageChoice::System:
        break;
    }
    return SystemLanguage(environment);
}

} // namespace knet7
