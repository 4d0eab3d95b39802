// The Vireo command set as VTSCOPE speaks it on a serial line: packets of
// eight data bytes framed by the lead-in 55h and a checksum, the detection
// of a Vireo controller and the data gathering commands.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "diag/vtscope/acq_record.h"
#include "diag/vtscope/serial_line.h"

namespace vt::vtscope {

using VireoPacket = std::array<uint8_t, 8>;  // byte 0 is the letter

VireoPacket vireoPacket(char letter, std::initializer_list<uint8_t> rest = {});

// The controller types, from byte 7 of the identification.
enum class VireoType { T7210, T7210B, T7100S, T7200 };
VireoType vireoTypeOf(uint8_t idByte7);

// The serial number text of a "U" reply to "uN": "ZIV" and ten characters.
std::string serialNumberText(const VireoPacket& reply);

struct VireoController {
    VireoType type = VireoType::T7200;
    std::string serialNumber;  // 7100S only
};

class VireoLink {
public:
    explicit VireoLink(SerialLine& line) : line_(line) {}

    // Waits for CTS, then sends the frame; false when CTS did not come.
    bool send(const VireoPacket& p);
    // One packet with a good checksum.
    std::optional<VireoPacket> receive();
    // Packets until one has the letter; false after a failed receive or 270
    // ticks.
    std::optional<VireoPacket> waitFor(char letter);

    // Detection: DSR, "a" answered, "i" answered (and "uN" for a 7100S).
    std::optional<VireoController> detect();
    // Data gathering command n (1 to 99) into the record; false when the
    // controller failed it.
    bool runCommand(int n, VireoType type, AcqRecord& record);

private:
    bool dataSet(int set, std::array<VireoPacket, 255>& packets, int& count);

    SerialLine& line_;
};

}  // namespace vt::vtscope
