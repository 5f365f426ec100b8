#pragma once
// How an error-line text reads at a glance, decided by the outcome that produced it,
// never guessed from the words. Every exchange, job and rule of the core that writes a
// text for the error line names its tone with it.

#include <QString>

namespace knet7 {

enum class MessageTone {
    Failure,     // an error, a refused entry, a failed exchange: the alarming style
    Success,     // an exchange that succeeded: a calm style
    Progress,    // work under way ("Reading ..."): the window's own colours
    Information, // something to know or do that is no failure: a neutral, marked style
};

// A text for the error line with its tone.
struct TonedText {
    QString text;
    MessageTone tone = MessageTone::Failure;
    bool operator==(const TonedText&) const = default;
};

} // namespace knet7
