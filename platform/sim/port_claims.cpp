/*
 * Lists the I/O port ranges that the profile's serial and sound devices take, and reports the
 * first pair that share a port. Each claim is checked against every earlier one, so the message
 * names the later claim and the earliest claim it collides with.
 */
#include "platform/sim/port_claims.h"

#include "platform/devices/sound_blaster_settings.h"
#include "platform/devices/uart_settings.h"
#include "platform/hw/opl2.h"

namespace vt {

namespace {

constexpr uint32_t kUartPorts = 8, kSoundBlasterPorts = 0x10, kAdlibPorts = 2;

bool overlap(const PortClaim& a, const PortClaim& b) {
    // The ranges are half-open: 3F8h+8 and 3FCh+4 overlap, while 3F8h+8 and 400h+8 only touch and
    // pass.
    return a.first < b.first + b.count && b.first < a.first + a.count;
}

}  // namespace

std::string findPortOverlap(const std::vector<PortClaim>& claims) {
    for (size_t i = 1; i < claims.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (overlap(claims[i], claims[j]))
                return "[" + claims[i].section + "] " + claims[i].key + ": its ports overlap those of " +
                       claims[j].key;
    return "";
}

std::vector<PortClaim> comPortClaims(const MachineProfile& profile) {
    std::vector<PortClaim> claims;
    for (int i = 0; i < 4; ++i) {
        const ComPort& port = profile.module<SerialSettings>().com[i];
        if (port.attach == "none") continue;  // no UART
        claims.push_back({"serial", "com" + std::to_string(i + 1), port.base, kUartPorts});
    }
    return claims;
}

std::vector<PortClaim> onboardPortClaims(const MachineProfile& profile) {
    std::vector<PortClaim> claims = comPortClaims(profile);
    const SoundBlasterSettings& sound = profile.module<SoundBlasterSettings>();
    if (sound.present) {
        claims.push_back({"sound", "blaster", sound.base, kSoundBlasterPorts});
        // The AdLib pair is claimed only when the Sound Blaster itself is present.
        if (sound.fm) claims.push_back({"sound", "fm", opl::kAdlibBase, kAdlibPorts});
    }
    return claims;
}

}  // namespace vt
