// The older Orvata protocol, spoken by serial controllers without the Vireo
// command set and by every bus controller: commands by number, answered by
// reports of two values, lists of reports closed by an end-marker pair.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "diag/vtscope/acq_record.h"
#include "diag/vtscope/serial_line.h"
#include "platform/machine/guest.h"

namespace vt::vtscope {

struct OldReport {
    uint16_t first = 0, second = 0;
};

// How reports arrive and commands leave: a serial line or a bus card's ports.
class OldTransport {
public:
    virtual ~OldTransport() = default;
    // One report, or nothing when none came in time.
    virtual std::optional<OldReport> read() = 0;
    virtual void sendCommand(int n) = 0;
    // Something has arrived that may start a report.
    virtual bool pending() = 0;
    // After a drain: the bus waits for the card to finish its last report.
    virtual void afterDrain() {}
    // The end-marker value for the kind of the last report read.
    virtual uint16_t endMarker() const = 0;
    virtual bool serial() const = 0;
};

// Reports of four bytes, six bits in each, led by a byte of C0h or above.
std::unique_ptr<OldTransport> serialTransport(SerialLine& line);
// Reports in the card's data ports at `base`, polled through its status port.
std::unique_ptr<OldTransport> busTransport(Guest& m, uint16_t base);

class OldProtocol {
public:
    OldProtocol(Guest& m, OldTransport& t) : m_(m), t_(t) {}

    // Data gathering command n (1 to 99) into the record; false when the
    // controller failed it.
    bool runCommand(int n, AcqRecord& record);

private:
    bool isEndMarker(const OldReport& r) const;
    void drainReports();
    bool waitTouchClear();
    bool select(int n);
    bool readList(Wave& wave);

    Guest& m_;
    OldTransport& t_;
};

}  // namespace vt::vtscope
