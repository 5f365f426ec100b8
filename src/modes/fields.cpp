#include "modes/fields.h"

#include "model/textnumbers.h"
#include "radio/frequency.h"

#include <algorithm>

namespace knet7 {

namespace {

constexpr int kItsAddrField = 10;
constexpr qint64 kNumUnitMin = 1;
constexpr qint64 kNumUnitMax = 16;

bool AllAsciiDigits(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Digits-only texts only: their value, exact up to 2^53 and saturated far above every
// limit beyond that.
qint64 DigitsValue(const QString& digits) {
    return NumericValue(digits);
}

} // namespace

const FieldSpec* FieldByIndex(int index) {
    if (index < kFirstField || index > kLastField)
        return nullptr;
    return &kFieldTable[std::size_t(index - kFirstField)];
}

const FieldSpec* FieldByName(QAnyStringView objectName) {
    for (const FieldSpec& f : kFieldTable) {
        if (QAnyStringView::equal(objectName, QLatin1StringView(f.ObjectName)))
            return &f;
    }
    return nullptr;
}

FieldCheck ValidateField(int fieldIndex, const QString& text, const FieldContext& context) {
    const FieldSpec* field = FieldByIndex(fieldIndex);
    if (field == nullptr || field->Kind == FieldKind::Frequency)
        return {text, QString()};

    FieldCheck result{text, QString()};
    if (!AllAsciiDigits(text)) {
        result = {QString(), QString::fromLatin1(kOnlyNumbersAllowed)};
    } else if (field->Kind == FieldKind::BaudRate) {
        // Leading zeros are accepted; the box gets the rate's own text back, the one
        // BaudIndexFromText knows.
        if (const auto index = BaudIndexFromText(QString::number(DigitsValue(text))))
            result.Text = *BaudRateText(*index);
        else
            result = {QString::fromLatin1(field->LimitText),
                      QString::fromLatin1(field->LimitError)};
    } else {
        qint64 limit = field->Limit;
        QString limitText = QString::fromLatin1(field->LimitText);
        QString limitError = QString::fromLatin1(field->LimitError);
        if (field->Index == kItsAddrField && context.LowEnergyMaster) {
            limit = std::clamp(NumericValue(context.NumUnitText), kNumUnitMin, kNumUnitMax);
            limitText = QString::number(limit);
            limitError = QString::fromLatin1(kMaximumAllowedValue) + limitText;
        }
        if (DigitsValue(text) > limit)
            result = {limitText, limitError};
    }

    if (result.Text.isEmpty()) {
        if (field->EmptyText != nullptr)
            result.Text = QString::fromLatin1(field->EmptyText);
    } else if (DigitsValue(result.Text) == 0) {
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

QString CheckForSpaceChar(const QString& text) {
    return text.contains(u' ') ? QString() : text;
}

std::optional<quint8> BaudIndexFromText(QAnyStringView text) {
    for (std::size_t i = 0; i < kBaudRates.size(); ++i) {
        if (QAnyStringView::equal(text, QLatin1StringView(kBaudRates[i])))
            return quint8(i + 1);
    }
    return std::nullopt;
}

std::optional<QString> BaudRateText(int baudIndex) {
    if (baudIndex < 1 || baudIndex > int(kBaudRates.size()))
        return std::nullopt;
    return QString::fromLatin1(kBaudRates[std::size_t(baudIndex - 1)]);
}

} // namespace knet7
