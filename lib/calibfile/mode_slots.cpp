/*
 * Reads the calibration text as records of seven integers until only blanks remain. Each record's
 * six range words go into every slot whose mode equals its first integer, so a later record of the
 * same mode overwrites an earlier one.
 */
#include "lib/calibfile/mode_slots.h"

#include "lib/calibfile/integer_reader.h"

namespace vt::calibfile {

SlotsOutcome readModeSlots(const std::string& text, std::span<const uint16_t> modes, std::span<Range> slots) {
    IntegerReader in(text);
    while (!in.blankEnd()) {
        std::array<int16_t, 7> record{};
        for (size_t i = 0; i < record.size(); ++i) {
            record[i] = in.next();
            if (in.error()) return SlotsOutcome::BadNumber;
            // The end is allowed after the seventh value, so a last record with no line end after
            // it still counts as whole.
            if (i < 6 && in.blankEnd()) return SlotsOutcome::EndsInRecord;
        }
        for (size_t s = 0; s < modes.size() && s < slots.size(); ++s)
            if (uint16_t(record[0]) == modes[s])
                slots[s] = Range{record[1], record[2], record[3], record[4], record[5], record[6]};
    }
    return SlotsOutcome::Read;
}

}  // namespace vt::calibfile
