#pragma once
// The texts of the mode help window P1_Help: for each operating mode (help topic 1
// Mirror, 2 Low Energy, 3 Modbus standard, 4 Radiomodem) an English explanation, three
// line breaks and the same in Italian.

#include <QString>

namespace knet7 {

constexpr int kFirstHelpTopic = 1;
constexpr int kLastHelpTopic = 4;

// The English text of a topic; "" outside 1..4.
QString ModeHelpEnglish(int topic);
// The Italian text of a topic; "" outside 1..4.
QString ModeHelpItalian(int topic);
// What the help window shows for a topic: the English text, "\r\n" three times, the
// Italian text; "" for a topic outside 1..4.
QString ModeHelpText(int topic);

} // namespace knet7
