// VTSCOPE's record as the controller's reports fill it: the older
// protocol's data gathering commands 1 to 6 answered by the reports of the
// input (four bytes each), then the record's bytes and the results screen.
// The first byte picks the transport's kind (serial or bus, 8- or 12-bit
// end markers) and the controller type the screen is drawn for.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "diag/vtscope/acq_record.h"
#include "diag/vtscope/old_protocol.h"
#include "diag/vtscope/results_screen.h"
#include "diag/vtscope/vireo_protocol.h"
#include "fuzz/support/fuzz_input.h"
#include "platform/machine/machine.h"

namespace {

using namespace vt;
using namespace vt::vtscope;

// Reports from the input, in order; none once it is used up.
class InputTransport : public OldTransport {
public:
    InputTransport(std::span<const uint8_t> reports, bool serial, bool eightBit)
        : reports_(reports), serial_(serial), eightBit_(eightBit) {}
    std::optional<OldReport> read() override {
        if (reports_.size() < 4) return std::nullopt;
        OldReport r{uint16_t(reports_[0] | reports_[1] << 8), uint16_t(reports_[2] | reports_[3] << 8)};
        reports_ = reports_.subspan(4);
        return r;
    }
    void sendCommand(int) override {}
    // Nothing waits before a command: a touch in progress is the timer's
    // business, and the timer needs a running machine.
    bool pending() override { return false; }
    uint16_t endMarker() const override { return eightBit_ ? 0xFF : 0xFFF; }
    bool serial() const override { return serial_; }

private:
    std::span<const uint8_t> reports_;
    bool serial_, eightBit_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Machine machine;
    if (size < 1) return 0;
    const uint8_t pick = data[0];
    InputTransport transport(std::span<const uint8_t>(data + 1, size - 1), pick & 1, pick & 2);
    OldProtocol old(machine, transport);
    AcqRecord record;
    record.bus = !(pick & 1);
    for (int n = 1; n <= 6; ++n) {
        if (!old.runCommand(n, record)) break;
        if (n == 1) {
            record.date = recordDate(1990 + record.romFirst % 200, record.romSecond % 16, record.selfTestFlags % 40);
            record.time = recordTime(record.xAgc % 30, record.yAgc % 70, record.selfTestSecond % 70);
            record.headerFilled = true;
        }
    }
    VT_FUZZ_CHECK(record.bytes().size() == AcqRecord::kBytes, "a record of the wrong size");
    std::optional<VireoType> type;
    if (pick & 4) type = vireoTypeOf(pick);
    resultsScreen(record, type);
    return 0;
}
