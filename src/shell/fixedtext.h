#pragma once
// A fixed text of the program kept in a constant or a table: its context and its English
// source, marked for lupdate with QT_TRANSLATE_NOOP. It becomes a QString where it is
// used, in the language of the catalogue the window installed; without one (knet7ctl,
// knet7-sim, the tests) it is the English source, letter for letter.
//
//   inline constexpr FixedText NoAnswer{"LinkTexts", QT_TRANSLATE_NOOP("LinkTexts", "...")};

#include <QCoreApplication>
#include <QString>

namespace knet7 {

struct FixedText {
    const char* context;
    const char* source;

    QString text() const { return QCoreApplication::translate(context, source); }
    operator QString() const { return text(); }
};

// The text of a table's row in the window's language: `source` is marked with
// QT_TRANSLATE_NOOP under `context` where the table is written. Null stays null.
inline QString TranslatedText(const char* context, const char* source) {
    return source ? QCoreApplication::translate(context, source) : QString();
}

} // namespace knet7
