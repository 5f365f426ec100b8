/*
 * Looks up field descriptions in kFieldTable by number or by text-box name, and runs the
 * focus-loss check of numeric fields. ValidateField first rejects any non-digit text. It then
 * checks the value against the seven baud rates or against the field's limit, and finally replaces
 * an empty or zero result by the field's EmptyText or ZeroText. The baud helpers map between rate
 * texts and BaudIndex 1..7. A compile-time check ties the FieldNo numbers to the table's names.
 */
#include "modes/fields.h"

#include "model/textnumbers.h"
#include "radio/frequency.h"

#include <algorithm>
#include <string_view>

namespace knet7 {

namespace {

// Digits-only texts only: their value, exact up to 2^53 and saturated far above every
// limit beyond that.
qint64 DigitsValue(const QString& digits) {
    // An empty text gives 0, because LeadingNumber finds no digits.
    return NumericValue(digits);
}

} // namespace

const FieldSpec* FieldByIndex(int index) {
    if (index < kFirstField || index > kLastField)
        return nullptr;
    // Field numbers start at 1 and table positions at 0, so field 1 is position 0.
    return &kFieldTable[std::size_t(index - kFirstField)];
}

const FieldSpec* FieldByName(QAnyStringView objectName) {
    // This is an exact, case-sensitive match; the first entry whose name matches is returned.
    for (const FieldSpec& f : kFieldTable) {
        if (QAnyStringView::equal(objectName, QLatin1StringView(f.ObjectName)))
            return &f;
    }
    return nullptr;
}

FieldCheck ValidateField(int fieldIndex, const QString& text, const FieldContext& context) {
    const FieldSpec* field = FieldByIndex(fieldIndex);
    // Frequency fields and unknown numbers skip even the empty and zero replacement.
    if (field == nullptr || field->Kind == FieldKind::Frequency)
        return {text, QString()};

    FieldCheck result{text, QString()};
    // An empty text passes the digit test as value 0 and later gets EmptyText. A rejected text
    // also ends up empty, so "12a" in P2_ItsAddr becomes "" and then "1", while the error is kept.
    // For the baud field, "009600" passes as "9600", and "1000" becomes "9600" with
    // kBaudRateError.
    if (!AllAsciiDigits(text)) {
        result = {QString(), QCoreApplication::translate("Fields", kOnlyNumbersAllowed)};
    } else if (field->Kind == FieldKind::BaudRate) {
        // Leading zeros are accepted; the box gets the rate's own text back, the one
        // BaudIndexFromText knows.
        if (const auto index = BaudIndexFromText(QString::number(DigitsValue(text))))
            result.Text = *BaudRateText(*index);
        else
            result = {QString::fromLatin1(field->LimitText),
                      QCoreApplication::translate("Fields", kBaudRateError)};
    } else {
        qint64 limit = field->Limit;
        QString limitText = QString::fromLatin1(field->LimitText);
        QString limitError = MaximumAllowedValueText(limitText);
        // Example: with NumUnitText "4", a text of "7" becomes "4" with "Maximum allowed value:
        // 4". With an empty NumUnitText the limit is 0, so "7" becomes "0", and ZeroText One then
        // turns it into "1".
        if (field->Index == FieldNo::P2_ItsAddr && context.LowEnergyMaster) {
            // The number of units as the form shows it.
            limit = qMax<qint64>(0, NumericValue(context.NumUnitText));
            limitText = QString::number(limit);
            limitError = MaximumAllowedValueText(limitText);
        }
        // The comparison is done in qint64, where even the largest limit, 4294967295, fits.
        if (DigitsValue(text) > limit)
            result = {limitText, limitError};
    }

    // The replacement also applies after a failed check, so a replacement text can itself be
    // replaced while Error keeps its message.
    if (result.Text.isEmpty()) {
        if (field->EmptyText != nullptr)
            result.Text = QString::fromLatin1(field->EmptyText);
    } else if (DigitsValue(result.Text) == 0) {
        // "000" counts as zero too. For P1_CyUpdate1 a zero becomes "1" only while seconds are
        // selected; otherwise it stays "0".
        switch (field->Zero) {
        case ZeroText::Kept:
            break;
        case ZeroText::One:
            result.Text = QStringLiteral("1");
            break;
        case ZeroText::Empty:
            result.Text.clear();
            break;
        case ZeroText::OneWithSeconds:
            if (context.MirrorSecondsSelected)
                result.Text = QStringLiteral("1");
            break;
        }
    }
    return result;
}

QString MaximumAllowedValueText(const QString& limit) {
    return QCoreApplication::translate("Fields", "Maximum allowed value: %1").arg(limit);
}

QString CheckForSpaceChar(const QString& text) {
    // One space anywhere blanks the whole text.
    return text.contains(u' ') ? QString() : text;
}

std::optional<quint8> BaudIndexFromText(QAnyStringView text) {
    // The index is the position plus one, so "9600" at position 3 gives 4. "09600" matches
    // nothing, which is why ValidateField renumbers the text first.
    for (std::size_t i = 0; i < kBaudRates.size(); ++i) {
        if (QAnyStringView::equal(text, QLatin1StringView(kBaudRates[i])))
            return quint8(i + 1);
    }
    return std::nullopt;
}

std::optional<QString> BaudRateText(int baudIndex) {
    // 0 and 8 or more give none.
    if (baudIndex < 1 || baudIndex > int(kBaudRates.size()))
        return std::nullopt;
    return QString::fromLatin1(kBaudRates[std::size_t(baudIndex - 1)]);
}

} // namespace knet7

namespace knet7 {
namespace {
constexpr bool named(int index, std::string_view name) {
    // Subtracting 1 relies on the table starting with field number 1.
    return kFieldTable[std::size_t(index - 1)].ObjectName == name;
}
// Compilation fails if any of these FieldNo numbers points at a table entry with another name.
static_assert(
    named(FieldNo::P1_CyUpdate1, "P1_CyUpdate1") && named(FieldNo::P1_NumUnit, "P1_NumUnit") &&
    named(FieldNo::P1_EtxtNodeAddr, "P1_EtxtNodeAddr") &&
    named(FieldNo::P1_StartAddr, "P1_StartAddr") && named(FieldNo::P1_Quantity, "P1_Quantity") &&
    named(FieldNo::P1_BootTime, "P1_BootTime") && named(FieldNo::P1_ModTimeout, "P1_ModTimeout") &&
    named(FieldNo::P1_CyUpdate2, "P1_CyUpdate2") &&
    named(FieldNo::P1_IntNodeAddr, "P1_IntNodeAddr") && named(FieldNo::P2_ItsAddr, "P2_ItsAddr") &&
    named(FieldNo::P2_TargetAddr, "P2_TargetAddr") && named(FieldNo::P2_BaudRate, "P2_BaudRate") &&
    named(FieldNo::P2_TimeDTX, "P2_TimeDTX") && named(FieldNo::P2_Repetition, "P2_Repetition") &&
    named(FieldNo::P2_Counter, "P2_Counter") && named(FieldNo::P2_PwSavOff, "P2_PwSavOff") &&
    named(FieldNo::P2_PwSava, "P2_PwSava") && named(FieldNo::P1mir_BootTime, "P1mir_BootTime") &&
    named(FieldNo::P2_Repetition2, "P2_Repetition2") &&
    named(FieldNo::P1ms_BootTime, "P1ms_BootTime") &&
    named(FieldNo::P2_SafeValue, "P2_SafeValue") &&
    named(FieldNo::RXFreqInput_0, "RXFreqInput_0") &&
    named(FieldNo::TXFreqInput_0, "TXFreqInput_0"));
} // namespace
} // namespace knet7
