// A text profile of any content, applied without a base and onto each mode's defaults:
// no crash and no exception; a profile that is taken passes every check of the form, and
// the text exported from the result is taken again and gives the same configuration.

#include "profile/profile.h"

#include <cstdlib>

using namespace knet7;

namespace {

void mustHold(bool condition) {
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the base: none, or the defaults of a mode and role.
    const int pick = data[0] % 9;
    std::optional<UnitConfig> base;
    if (pick > 0) {
        base = ModeDefaults((pick - 1) / 2);
        base->model.IsMaster = pick % 2 == 1;
        SettleUnit(*base, false, false);
    }
    const QByteArray text(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const auto result = UnitFromProfileText(text, base);
    if (const auto* error = std::get_if<ProfileError>(&result)) {
        mustHold(!error->reason.isEmpty());
        return 0;
    }
    const UnitConfig& unit = std::get<UnitConfig>(result);
    for (const UnitField& f : unitFields())
        if (f.Used(unit))
            mustHold(f.Check(unit).isEmpty());
    mustHold(CheckUnitRules(unit).isEmpty());

    const QByteArray exported = ProfileText(unit, true);
    const auto again = UnitFromProfileText(exported, std::nullopt);
    mustHold(std::holds_alternative<UnitConfig>(again));
    mustHold(EncodeRmnRecord(RecordFromUnitConfig(std::get<UnitConfig>(again))) ==
             EncodeRmnRecord(RecordFromUnitConfig(unit)));
    return 0;
}
