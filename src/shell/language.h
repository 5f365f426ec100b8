#pragma once
// The language of the window. The technician chooses it under Options > Language: the
// system's (the desktop's locale), English or Italian; the choice is remembered with the
// window's other settings and applied at the next start. English is the program's own
// text; every other language has a catalogue of translations that only the window
// installs, so knet7ctl and knet7-sim always speak English.

#include <QString>

#include <optional>

class QProcessEnvironment;

namespace knet7 {

enum class LanguageChoice { System, English, Italian };

// The language codes, as locales name them.
inline constexpr const char kEnglishLanguage[] = "en";
inline constexpr const char kItalianLanguage[] = "it";

// The choice as the settings file keeps it ("system", "en", "it") and back; nothing for
// any other text.
QString LanguageChoiceKey(LanguageChoice choice);
std::optional<LanguageChoice> ParseLanguageChoice(const QString& key);

// The language the environment asks for, read as the C library reads it for messages:
// LC_ALL, else LC_MESSAGES, else LANG names the locale ("it_IT.UTF-8"); none, "C" or
// "POSIX" is the program's own English, and only then is LANGUAGE ("it:en") not heard.
// The first language of the list that the program has wins; English when it has none.
QString SystemLanguage(const QProcessEnvironment& environment);

// The language the window shows for a choice: "en" or "it".
QString UiLanguage(LanguageChoice choice, const QProcessEnvironment& environment);

} // namespace knet7
