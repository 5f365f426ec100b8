// Any text typed into a field: the field check and the frequency rules always end with
// a text inside the field's range.

#include "model/textnumbers.h"
#include "modes/fields.h"
#include "radio/channelplan.h"
#include "radio/frequency.h"

#include <cstdlib>

using namespace knet7;

// Byte 0 picks a field from 1 to kLastNumericField, and byte 1 picks a band from 1 to 7 plus a
// second SelectBand argument, data[1] / 7 % 3. For example, 20 gives band 7 and 2. The rest of the
// input is the UTF-8 text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int field = 1 + data[0] % kLastNumericField;
    const int band = 1 + data[1] % 7;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));

    const FieldCheck check = ValidateField(field, text);
    const FieldSpec* spec = FieldByIndex(field);
    // The checked text must hold digits only, and a number field's value must not exceed its
    // Limit.
    for (QChar c : check.Text)
        if (c < u'0' || c > u'9')
            std::abort();
    if (spec->Kind == FieldKind::Number && LeadingNumber(check.Text) > double(spec->Limit))
        std::abort();
    (void)CheckForSpaceChar(text);

    ChannelPlan plan;
    plan.SelectBand(band, data[1] / 7 % 3);
    const FrequencyCheck f = CheckFrequencyText(text, plan);
    const QString shown = FormatFrequencyText(f.Text, plan.GridStepHz);
    const double mhz = LeadingNumber(shown);
    // The formatted frequency may lie at most one channel spacing beyond either band edge.
    if (mhz < plan.BandLowerMHz - plan.ChannelSpacingMHz ||
        mhz > plan.BandUpperMHz + plan.ChannelSpacingMHz)
        std::abort();
    (void)StepFrequencyText(text, data[0] & 1, plan);
    return 0;
}
