/*
 * Builds the framed service commands and interprets the fixed-length answers of the power store
 * and the LBT reading. It also holds the tolerance test used for the LBT offset, and turns a
 * remaining wait and the port event codes into panel texts. Each function works only on its
 * arguments.
 */
#include "service/servicecommand.h"

#include "link/commport.h"
#include "link/framecheck.h"

#include <QCoreApplication>

namespace knet7 {

QByteArray ServiceCommandFrame(QByteArrayView commandText) {
    QByteArray covered;
    // The length byte counts the text plus two: a twelve-character command gives 14. The value is
    // cut to one char, so texts longer than 253 characters would wrap.
    covered.append(char(commandText.size() + 2));
    covered.append(commandText.data(), commandText.size());
    // The frame check covers the length byte and the text only; the three leading bytes are put in
    // front afterwards.
    AppendFrameCheck(covered);
    return QByteArrayLiteral("\x04\x05\x41") + covered;
}

float ToleranceBound(float nominal, float percent, int which) {
    switch (which) {
    case 1:
        // In float: with nominal 94 and 4 percent, 94 / 100 * 4 = 3.76, so the upper bound is
        // 97.76 and the lower one is 90.24.
        return nominal + nominal / 100.0f * percent;
    case 2:
        return nominal - nominal / 100.0f * percent;
    default:
        return 0;
    }
}

bool WithinTolerance(double value, float nominal, float percent) {
    // Both bounds are computed in float and then widened, so an offset of 90.24 or 97.76 itself
    // passes. With nominal 94 and 4 percent, 95 is in range while 90 and 98 are not.
    return !(value > double(ToleranceBound(nominal, percent, 1)) ||
             value < double(ToleranceBound(nominal, percent, 2)));
}

std::optional<std::array<quint8, 3>> PowerStoreLevels(QByteArrayView answer) {
    // Any other length, or a last byte that is not CR, gives no levels.
    if (answer.size() != 4 || answer[3] != '\r')
        return std::nullopt;
    return std::array<quint8, 3>{quint8(answer[0]), quint8(answer[1]), quint8(answer[2])};
}

QString PowerValuesText(const std::array<quint8, 3>& levels) {
    return SignedNumberText(levels[0]) + QStringLiteral(", ") + SignedNumberText(levels[1]) +
           QStringLiteral(", ") + SignedNumberText(levels[2]);
}

std::optional<LbtReading> ParseLbtAnswer(QByteArrayView answer) {
    if (answer.size() != 3 || answer[2] != '\r')
        return std::nullopt;
    LbtReading r;
    // Both bytes are read as signed, so 0xC4 gives -60. An RSSI of -60 with an offset of 94 gives
    // a corrected value of -60 - 94 = -154.
    r.rssiDbm = qint8(answer[0]);
    r.offsetDb = qint8(answer[1]);
    r.correctedDbm = r.rssiDbm - r.offsetDb;
    r.offsetInRange = WithinTolerance(r.offsetDb, kLbtOffsetNominal, kLbtOffsetPercent);
    return r;
}

QString servicetexts::ConfigurationModeCountdown(int remainingMs) {
    // Seconds are rounded up: 2300 ms gives 3, 2000 gives 2, 1 gives 1, and 0 or any negative
    // value gives 0.
    const int seconds = (qMax(0, remainingMs) + 999) / 1000;
    return QCoreApplication::translate("ServiceTexts", "Waiting for configuration mode: %1 s")
        .arg(seconds);
}

MessageTone ServiceEventTone(int code) {
    // Codes from 1000 up are failures; all lower codes are informations.
    return code >= 1000 ? MessageTone::Failure : MessageTone::Information;
}

QString ServiceEventText(int code) {
    switch (code) {
    case comEvSend:
        return QCoreApplication::translate(
            "ServiceTexts", "There are SThreshold number of characters in the transmit buffer");
    case comEvCTS:
        return QCoreApplication::translate("ServiceTexts", "Change in the CTS line");
    case comEvDSR:
        return QCoreApplication::translate("ServiceTexts", "Change in the DSR line");
    case comEvCD:
        return QCoreApplication::translate("ServiceTexts", "Change in the CD line");
    case comEvRing:
        return QCoreApplication::translate("ServiceTexts", "Change in the Ring Indicator");
    case comEvEOF:
        return QCoreApplication::translate("ServiceTexts",
                                           "An EOF charater was found in the input stream");
    case comEventBreak:
        return QCoreApplication::translate("ServiceTexts", "A Break was received");
    case comEventFrame:
        return QCoreApplication::translate("ServiceTexts", "Framing Error");
    case comEventOverrun:
        return QCoreApplication::translate("ServiceTexts", "Data Lost");
    case comEventRxOver:
        return QCoreApplication::translate("ServiceTexts", "Receive buffer overflow");
    case comEventRxParity:
        return QCoreApplication::translate("ServiceTexts", "Parity Error");
    case comEventTxFull:
        return QCoreApplication::translate("ServiceTexts", "Transmit buffer full");
    case comEventDCB:
        return QCoreApplication::translate("ServiceTexts", "Unexpected DCB error");
    default:
        // A code without a text gives an empty string, and the session still shows it with that
        // code's tone.
        return QString();
    }
}

} // namespace knet7
