/*
 * Tests field validation for the numeric configuration boxes. ValidateField takes a field index,
 * the typed text and an optional FieldContext. It returns the text to put back in the box and the
 * error-line message, which is empty when there is none. The rows cover clamping to each field's
 * limit, rejection of anything but ASCII digits, the baud rate list, and how each field replaces
 * empty and zero texts. Context rules, the FieldByIndex and FieldByName lookups over kFieldTable,
 * the space check and the baud conversions are tested separately, and one sweep checks the range
 * rule over every numeric field.
 */
#include "model/textnumbers.h"
#include "modes/fields.h"

#include <QTest>

using namespace knet7;

namespace {

const QString kOnlyNumbers = QStringLiteral("Only numbers are allowed");
// ValidateField returns this text for any all-digit value that is not a listed rate, including
// empty, zero and 40 nines.
const QString kBaudError =
    QStringLiteral("Incorrect Parameter, allowed value: 1200,2400,4800,9600,19200,38400,57600");

// The name must be a known field, because the lookup's result is used directly.
int indexOf(const char* name) {
    return FieldByName(QLatin1StringView(name))->Index;
}

} // namespace

class TestFields : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void validateField_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("corrected");
        QTest::addColumn<QString>("error");
        const QString none;
        // Each row names the field by object name. corrected is what the box should show
        // afterwards, and error is the expected message, empty for none.
        auto row = [](const char* tag, const char* field, const QString& text,
                      const char* corrected, const QString& error) {
            QTest::newRow(tag) << QString::fromLatin1(field) << text
                               << QString::fromLatin1(corrected) << error;
        };
        // An over-limit value is replaced by the limit itself, written as text.
        row("quantity above limit", "P1_Quantity", "300", "96",
            QStringLiteral("Maximum allowed value: 96"));
        row("quantity at limit", "P1_Quantity", "96", "96", none);
        row("quantity one above", "P1_Quantity", "97", "96",
            QStringLiteral("Maximum allowed value: 96"));
        // A value within range keeps its text unchanged, leading zeros included; only out-of-range
        // or rejected input is rewritten.
        row("leading zeros kept", "P1_Quantity", "0096", "0096", none);
        row("start address", "P1_StartAddr", "65536", "65535",
            QStringLiteral("Maximum allowed value: 65535"));
        row("boot time 245", "P1ms_BootTime", "246", "245",
            QStringLiteral("Maximum allowed value: 245"));
        row("off time 200", "P2_PwSavOff", "201", "200",
            QStringLiteral("Maximum allowed value: 200"));
        // The counter limit does not fit 32-bit signed.
        row("counter at limit", "P2_Counter", "4294967295", "4294967295", none);
        row("counter above limit", "P2_Counter", "4294967296", "4294967295",
            QStringLiteral("Maximum allowed value: 4294967295"));
        // 2^31 is above the signed 32-bit range but below the limit, so it must pass unchanged.
        row("counter 2^31", "P2_Counter", "2147483648", "2147483648", none);
        // Values beyond the 64-bit range, and values near the largest signed 64-bit number, must
        // still clamp to the limit.
        row("counter 2^64", "P2_Counter", "18446744073709551616", "4294967295",
            QStringLiteral("Maximum allowed value: 4294967295"));
        row("counter 2^63 - 1", "P2_Counter", "9223372036854775807", "4294967295",
            QStringLiteral("Maximum allowed value: 4294967295"));
        row("counter 2^53 + 1", "P2_Counter", "9007199254740993", "4294967295",
            QStringLiteral("Maximum allowed value: 4294967295"));
        // The length of the text does not matter: 40 nines clamp like any other over-limit value.
        row("40 digits", "P2_TimeDTX", QString(40, u'9'), "255",
            QStringLiteral("Maximum allowed value: 255"));
        // Leading zeros add nothing to the value, so 40 zeros before the limit still pass
        // unchanged.
        row("40 leading zeros", "P2_Counter", QString(40, u'0') + "4294967295",
            "0000000000000000000000000000000000000000"
            "4294967295",
            none);

        // Characters.
        row("letter", "P2_TimeDTX", "12a", "0", kOnlyNumbers);
        // Signs, decimal points, exponents, whitespace and control characters are all rejected.
        // The box is then reset to the field's empty-box text, which is "0" for P2_TimeDTX.
        row("plus sign", "P2_TimeDTX", "+5", "0", kOnlyNumbers);
        row("minus sign", "P2_TimeDTX", "-1", "0", kOnlyNumbers);
        row("decimal point", "P2_TimeDTX", "1.5", "0", kOnlyNumbers);
        row("exponent", "P2_TimeDTX", "1e3", "0", kOnlyNumbers);
        row("leading blank", "P2_TimeDTX", " 5", "0", kOnlyNumbers);
        row("tab", "P2_TimeDTX", "5\t", "0", kOnlyNumbers);
        row("control character", "P2_TimeDTX", QString::fromUtf8("5\x01"), "0", kOnlyNumbers);
        row("pasted line", "P2_TimeDTX", "12\r\n", "0", kOnlyNumbers);
        // Only ASCII 0-9 count as digits, so digits from other scripts, fullwidth forms and
        // superscripts are rejected. For P1_NumUnit the reset text is "1".
        row("arabic-indic digits", "P1_NumUnit", QString::fromUtf8("\u0663"), "1", kOnlyNumbers);
        row("fullwidth digits", "P2_TimeDTX", QString::fromUtf8("\uFF11\uFF12"), "0", kOnlyNumbers);
        row("superscript two", "P2_TimeDTX", QString::fromUtf8("\u00B2"), "0", kOnlyNumbers);
        // A character outside the Basic Multilingual Plane arrives as a surrogate pair and must be
        // rejected like any other non-digit.
        row("emoji", "P2_TimeDTX", QString::fromUtf8("1\U0001F600"), "0", kOnlyNumbers);

        // Baud rate.
        row("baud 14400", "P2_BaudRate", "14400", "9600", kBaudError);
        row("baud 57600", "P2_BaudRate", "57600", "57600", none);
        row("baud 1200", "P2_BaudRate", "1200", "1200", none);
        // The baud check compares the value rather than the text, so a leading zero is accepted
        // and dropped from the result.
        row("baud leading zero", "P2_BaudRate", "019200", "19200", none);
        // Empty and zero fall back to 9600 with the baud message, while letters get the
        // digits-only message instead.
        row("baud empty", "P2_BaudRate", "", "9600", kBaudError);
        row("baud zero", "P2_BaudRate", "0", "9600", kBaudError);
        row("baud letters", "P2_BaudRate", "fast", "9600", kOnlyNumbers);
        row("baud huge", "P2_BaudRate", QString(40, u'9'), "9600", kBaudError);

        // Empty and zero texts.
        row("units empty", "P1_NumUnit", "", "1", none);
        // Each field has its own text for an empty or zero value. P1_NumUnit turns both into "1",
        // the node address field into an empty box, and P1_Quantity keeps "0".
        row("units zero", "P1_NumUnit", "0", "1", none);
        row("units double zero", "P1_NumUnit", "00", "1", none);
        row("node zero", "P1_EtxtNodeAddr", "0", "", none);
        row("node double zero", "P1_EtxtNodeAddr", "000", "", none);
        row("node empty", "P1_EtxtNodeAddr", "", "", none);
        row("start address empty", "P1_StartAddr", "", "", none);
        row("quantity zero", "P1_Quantity", "0", "0", none);
        row("int node zero kept", "P1_IntNodeAddr", "0", "0", none);
        // The timeout, P2_ItsAddr and P2_TargetAddr raise zero to "1" without any message.
        row("timeout zero", "P1_ModTimeout", "0", "1", none);
        row("its address zero", "P2_ItsAddr", "0", "1", none);
        row("target zero", "P2_TargetAddr", "0", "1", none);
        // An empty safety value becomes "0", while the mirror boot time stays empty.
        row("safety empty", "P2_SafeValue", "", "0", none);
        row("mirror boot empty", "P1mir_BootTime", "", "", none);
        // In the default context, which the tag calls minutes, a mirror cycle of zero is kept.
        row("mirror cycle zero, minutes", "P1_CyUpdate1", "0", "0", none);

        // P2_ItsAddr outside a Low Energy master.
        row("its address 255", "P2_ItsAddr", "255", "255", none);
        row("its address 256", "P2_ItsAddr", "256", "255",
            QStringLiteral("Maximum allowed value: 255"));
    }
    void validateField() {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, corrected);
        QFETCH(QString, error);
        const FieldCheck check = ValidateField(FieldByName(field)->Index, text);
        QCOMPARE(check.Text, corrected);
        QCOMPARE(check.Error, error);
    }

    void lowEnergyMasterAddress_data() {
        QTest::addColumn<QString>("numUnit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("corrected");
        QTest::addColumn<QString>("error");
        // With LowEnergyMaster set, P2_ItsAddr is capped by the unit count, so 5 with three units
        // becomes "3".
        QTest::newRow("above units") << "3"
                                     << "5"
                                     << "3"
                                     << "Maximum allowed value: 3";
        QTest::newRow("equal to units") << "3"
                                        << "3"
                                        << "3"
                                        << "";
        QTest::newRow("zero") << "3"
                              << "0"
                              << "1"
                              << "";
        QTest::newRow("sixteen units") << "16"
                                       << "17"
                                       << "16"
                                       << "Maximum allowed value: 16";
        // The limit is the number shown in P1_NumUnit, whatever it holds: the message
        // names it, and a zero result still becomes "1".
        QTest::newRow("units empty") << ""
                                     << "5"
                                     << "1"
                                     << "Maximum allowed value: 0";
        QTest::newRow("zero units") << "0"
                                    << "2"
                                    << "1"
                                    << "Maximum allowed value: 0";
        // The cap uses the unit text as it stands, even above 16, so 18 under 20 units passes.
        QTest::newRow("units not yet checked, above 16") << "20"
                                                         << "18"
                                                         << "18"
                                                         << "";
        // Non-digits reset P2_ItsAddr to "1" in this context as well.
        QTest::newRow("letters") << "3"
                                 << "x"
                                 << "1"
                                 << "Only numbers are allowed";
    }
    void lowEnergyMasterAddress() {
        QFETCH(QString, numUnit);
        QFETCH(QString, text);
        QFETCH(QString, corrected);
        QFETCH(QString, error);
        FieldContext context;
        context.LowEnergyMaster = true;
        context.NumUnitText = numUnit;
        const FieldCheck check = ValidateField(indexOf("P2_ItsAddr"), text, context);
        QCOMPARE(check.Text, corrected);
        QCOMPARE(check.Error, error);
        // The limit applies to P2_ItsAddr only.
        QCOMPARE(ValidateField(indexOf("P2_TargetAddr"), "200", context).Error, QString());
    }

    void mirrorCycleZeroInSeconds() {
        FieldContext seconds;
        seconds.MirrorSecondsSelected = true;
        // With seconds selected, field 1 turns zero and empty into "1". An empty text becomes "1"
        // in the default context too.
        QCOMPARE(ValidateField(1, "0", seconds), (FieldCheck{"1", ""}));
        QCOMPARE(ValidateField(1, "", seconds), (FieldCheck{"1", ""}));
        QCOMPARE(ValidateField(1, "", {}), (FieldCheck{"1", ""}));
        QCOMPARE(ValidateField(1, "7", seconds), (FieldCheck{"7", ""}));
    }

    // "12a" in each numeric field: emptied with the message, then the field's text for
    // an empty box.
    void nonDigitInEveryField_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("replacement");
        // replacements[i - 1] belongs to field index i, so the array needs kLastNumericField
        // entries in index order. "9600" is the baud field's fallback.
        const char* replacements[] = {"1",    "1", "",  "",  "",  "0", "1", "",  "1", "1", "1",
                                      "9600", "0", "0", "0", "0", "0", "",  "0", "0", "0"};
        // Row tags use each field's object name, so a failure names the field.
        for (int i = 1; i <= kLastNumericField; ++i)
            QTest::addRow("%s", FieldByIndex(i)->ObjectName) << i << replacements[i - 1];
    }
    void nonDigitInEveryField() {
        QFETCH(int, index);
        QFETCH(QString, replacement);
        QCOMPARE(ValidateField(index, "12a"), (FieldCheck{replacement, kOnlyNumbers}));
    }

    // Whatever is typed or pasted, every numeric field comes back empty or with digits
    // whose value lies within the field's range.
    void resultAlwaysInRange() {
        // The inputs mix values at each limit and one above, numbers beyond the 64-bit range, very
        // long digit runs and non-digits. They also include non-ASCII digits, a NUL, a surrogate
        // pair and a lone high surrogate.
        const QStringList texts = {"",
                                   "0",
                                   "00",
                                   "1",
                                   "16",
                                   "17",
                                   "96",
                                   "255",
                                   "256",
                                   "65535",
                                   "65536",
                                   "4294967295",
                                   "4294967296",
                                   "9223372036854775807",
                                   "9223372036854775808",
                                   QString(40, u'9'),
                                   QString(400, u'7'),
                                   "12a",
                                   "-5",
                                   " ",
                                   "\u0661\u0662",
                                   "\uFF15",
                                   "5\u0000",
                                   QString::fromUtf8("\xF0\x9F\x98\x80"),
                                   QString(1, QChar(0xD800))};
        FieldContext leMaster;
        leMaster.LowEnergyMaster = true;
        leMaster.NumUnitText = "4";
        for (int index = 1; index <= kLastNumericField; ++index) {
            const FieldSpec& f = *FieldByIndex(index);
            // Each input runs in the default context and again as a Low Energy master with four
            // units.
            for (const FieldContext& context : {FieldContext{}, leMaster}) {
                for (const QString& text : texts) {
                    const QString out = ValidateField(index, text, context).Text;
                    // An empty result is always acceptable and skips the checks.
                    if (out.isEmpty())
                        continue;
                    bool digits = true;
                    for (QChar c : out)
                        digits = digits && c >= u'0' && c <= u'9';
                    QVERIFY2(digits, qPrintable(f.ObjectName + (": " + out)));
                    // The value of the returned digits must not exceed the field's Limit.
                    QVERIFY2(NumericValue(out) <= qint64(f.Limit),
                             qPrintable(f.ObjectName + (": " + out)));
                    // Under a Low Energy master with NumUnitText "4", index 10 must land between 1
                    // and 4.
                    if (index == 10 && context.LowEnergyMaster)
                        QVERIFY(NumericValue(out) >= 1 && NumericValue(out) <= 4);
                    // A field whose zero text is ZeroText::One must never come back as zero.
                    if (f.Zero == ZeroText::One)
                        QVERIFY2(NumericValue(out) >= 1, qPrintable(f.ObjectName + (": " + out)));
                }
            }
        }
    }

    void frequencyBoxesAreNotCheckedHere() {
        // Indices outside the numeric fields come back unchanged with no message: frequency boxes
        // from 22 on, as well as 0 and 99.
        QCOMPARE(ValidateField(22, "abc"), (FieldCheck{"abc", ""}));
        QCOMPARE(ValidateField(0, "abc"), (FieldCheck{"abc", ""}));
        QCOMPARE(ValidateField(99, "abc"), (FieldCheck{"abc", ""}));
    }

    void lookup() {
        // The two lookups must agree for every field: the stored Index equals the index asked for,
        // and looking up the field's own name returns the same entry.
        for (int i = 1; i <= kLastField; ++i) {
            QCOMPARE(FieldByIndex(i)->Index, i);
            QCOMPARE(FieldByName(QLatin1StringView(FieldByIndex(i)->ObjectName)), FieldByIndex(i));
        }
        // Index 0, any index past kLastField and an unknown name all yield null.
        QVERIFY(!FieldByIndex(0));
        QVERIFY(!FieldByIndex(kLastField + 1));
        QVERIFY(!FieldByName(u"P2_Ch_0"));
        QCOMPARE(FieldByName(u"RXFreqInput_0")->Index, 22);
        QCOMPARE(FieldByName(u"TXFreqInput_2")->Index, 27);
        QCOMPARE(FieldByName(u"TXFreqInput_2")->Label, ErrorLabel::ErrMsg2);
        QCOMPARE(FieldByName(u"P2_Counter")->Limit, 4294967295u);

        // ErrMsg1: the first page, P2_BaudRate and P2_TimeDTX.
        QList<int> firstLine;
        // Collects, in table order, the fields whose errors go to ErrMsg1; the expected list fixes
        // both the set and that order.
        for (const FieldSpec& f : kFieldTable) {
            if (f.Label == ErrorLabel::ErrMsg1)
                firstLine << f.Index;
        }
        QCOMPARE(firstLine, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 18, 20}));
    }

    void checkForSpaceChar_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        // Any space character empties the whole text, wherever it stands. Other characters, even a
        // tab, leave the text as it is.
        QTest::newRow("no space") << "123"
                                  << "123";
        QTest::newRow("inner space") << "12 3"
                                     << "";
        QTest::newRow("leading space") << " 12"
                                       << "";
        QTest::newRow("trailing space") << "12 "
                                        << "";
        QTest::newRow("only a space") << " "
                                      << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("letters kept") << "12a"
                                      << "12a";
        QTest::newRow("tab is no space") << "1\t2"
                                         << "1\t2";
    }
    void checkForSpaceChar() {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(CheckForSpaceChar(text), result);
    }

    void baudRates() {
        const QStringList rates = {"1200", "2400", "4800", "9600", "19200", "38400", "57600"};
        // Indices 1..7 map to the rates in ascending order, and the reverse lookup returns the
        // same index.
        for (int i = 1; i <= 7; ++i) {
            QCOMPARE(BaudRateText(i), std::optional<QString>(rates[i - 1]));
            QCOMPARE(BaudIndexFromText(rates[i - 1]), std::optional<quint8>(i));
        }
        // The reverse lookup needs the exact text. Leading zeros, blanks, a decimal point or an
        // unlisted rate give no index, unlike ValidateField, which accepts "019200".
        for (const char* other : {"", "09600", " 9600", "9600 ", "14400", "115200", "9600.0"})
            QCOMPARE(BaudIndexFromText(QLatin1StringView(other)), std::nullopt);
        // Indices outside 1..7 have no text.
        QCOMPARE(BaudRateText(0), std::nullopt);
        QCOMPARE(BaudRateText(8), std::nullopt);
        QCOMPARE(BaudRateText(-1), std::nullopt);
    }
};

QTEST_APPLESS_MAIN(TestFields)
#include "tst_fields.moc"
