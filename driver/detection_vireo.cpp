// The Vireo family: detection by connection (serial line, PC-bus card,
// Micro Channel slot), identification, owner and diagnostics, and the
// revision, touchscreen type and self-test report.
#include "driver/detection_session.h"
#include "driver/detection_vireo_link.h"
#include "platform/hw/uart.h"

namespace vt::vtdrvr::detection {

namespace {

// Modem control values: DTR alone while idle, and DTR with RTS while the controller may send.
constexpr uint8_t kDtrOnly = 0x01, kDtrRts = 0x03;
constexpr uint8_t kWakeUp = 0x11;
constexpr int kWakeUpZeros = 10;
// The number of packets read before a controller that keeps sending is treated as transmitting
// continuously.
constexpr int kMaxDrained = 200;
constexpr uint8_t kQuietOff = 0x02;  // "Q" byte 1: report touches
constexpr uint8_t kTouchMode = 0x87; // "M" byte 2
constexpr uint8_t kPressureBit = 0x80;

// drain returns false only when all kMaxDrained packets arrived. That sets exit code 3, but the
// caller goes on.
void drainReplies(Session& s, VireoLink& link) {
    if (!link.drain(kMaxDrained)) s.warnTransmittingContinuously();
}

// DSR must be up once DTR is raised. Then the wake-up byte and ten zeros go out raw, followed by
// the 'a' and quiet-off 'Q' packets. A send failure prints kCannotOutput, no packet prints
// kNotResponding, and a first packet not starting with 'A' prints kNotRespondingCorrectly.
bool detectSerial(Session& s, VireoLink& link) {
    s.out(uart::kMcr, kDtrOnly);
    if (!(s.in(uart::kMsr) & uart::kMsrDsr)) return s.fail(kNotDetected);
    if (!link.sendByte(kWakeUp)) return s.fail(kCannotOutput);
    for (int i = 0; i < kWakeUpZeros; ++i) {
        if (!link.sendByte(0x00)) return s.fail(kCannotOutput);
    }
    if (!link.send(vireoCommand('a'))) return s.fail(kCannotOutput);
    drainReplies(s, link);
    if (!link.send(vireoCommand('Q', {kQuietOff}))) return s.fail(kCannotOutput);
    VireoPacket reply{};
    if (!link.receive(reply)) return s.fail(kNotResponding);
    if (reply[0] != 'A') return s.fail(kNotRespondingCorrectly);
    return true;
}

bool detectBus(Session& s, VireoLink& link) {
    // Port 0 holds a packet's letter once bit 7, the busy bit, is masked off, so anything other
    // than an uppercase letter means no card at this base.
    uint8_t letter = s.in(0) & 0x7F;
    if (letter < 'A' || letter > 'Z') return s.fail(kNotDetected);
    link.send(vireoCommand('Q', {kQuietOff}));
    if (!link.waitReply('A')) return s.fail(kNotDetected);
    // The card takes its interrupt line from byte 3 of its parameters.
    VireoPacket parameters{};
    link.send(vireoCommand('p'));
    link.waitReply('P', parameters);
    link.waitReply('A');
    // Byte 3 is overwritten with the session's line. The packet keeps 'P' as its letter and is
    // sent back whole.
    parameters[3] = s.irq;
    link.send(parameters);
    link.waitReply('A');
    drainReplies(s, link);
    return true;
}

// Sends `command` and waits for its reply `letter` and the acknowledgement;
// a missing reply leaves `reply` as it was.
void query(VireoLink& link, char command, char letter, VireoPacket& reply) {
    link.send(vireoCommand(command));
    link.waitReply(letter, reply);
    link.waitReply('A');
}

std::string revisionLine(const VireoPacket& id, const std::array<uint8_t, 20>& info) {
    std::string line = "Controller revision level: ";
    line.append(info.begin() + 12, info.begin() + 19);
    line += " " + std::to_string(info[1]) + "." + std::to_string(info[0]) + "-" + std::to_string(info[3]) + "." +
            std::to_string(info[2]);
    switch (id[7]) {
    case 3: line += " 7210"; break;
    case 5: line += " 7210B"; break;
    case 6: line += " 7100S"; break;
    default: break;
    }
    return line;
}

// The leading line end closes the revision line. An unknown type byte leaves the line with no name
// and no closing line end.
std::string touchscreenLine(uint8_t type) {
    std::string line = "\r\nTouchscreen type: ";
    switch (type) {
    case '0': return line + "Belcor(R)\r\n";
    case '1': return line + "Tessin(R)\r\n";
    case '2': return line + "Orvata(R)\r\n";
    case '3': return line + "Mirren(R)\r\n";
    default: return line;
    }
}

// Queries run in order: 'i' and 'o' feed the revision and type lines, then 'd' feeds the self-test
// report, then 'M' is sent. Any missing reply leaves its packet as zeros.
void identify(Session& s, VireoLink& link) {
    auto& info = s.result.controllerInfo;
    VireoPacket id{}, owner{}, diagnostics{};
    query(link, 'i', 'I', id);
    query(link, 'o', 'O', owner);
    s.result.pressure = (id[3] & kPressureBit) != 0;
    // The low nibbles of id[4] and id[5] go to info[0] and info[1], and the high nibbles go to
    // info[2] and info[3].
    info[0] = id[4] & 0x0F;
    info[1] = id[5] & 0x0F;
    info[2] = id[4] >> 4;
    info[3] = id[5] >> 4;
    std::copy(owner.begin() + 1, owner.end(), info.begin() + 12);
    s.print(revisionLine(id, info));
    s.print(touchscreenLine(id[1]));
    query(link, 'd', 'D', diagnostics);
    // Diagnostics bytes 1 to 7 fill info[4..10], which printSelfTestReport reads from the result.
    std::copy(diagnostics.begin() + 1, diagnostics.end(), info.begin() + 4);
    printSelfTestReport(s);
    link.send(vireoCommand('M', {0x00, kTouchMode}));
    link.waitReply('A');
    // On the serial line, RTS is raised while receiveControllerByte is polled for up to kWaitTicks
    // until it yields a byte, and then dropped again.
    if (link.kind() == VireoLink::Kind::Serial) {
        s.out(uart::kMcr, kDtrRts);
        s.waitTicks(kWaitTicks, [&] { return receiveControllerByte(s).has_value(); });
        s.out(uart::kMcr, kDtrOnly);
    }
}

}  // namespace

bool procedureVireo(Session& s) {
    if (s.serial()) {
        VireoLink link(s.m, VireoLink::Kind::Serial, s.base);
        if (!detectSerial(s, link)) return false;
        identify(s, link);
        return true;
    }
    // An installed Micro Channel driver already knows its card's port and line.
    if (s.model.connection == Connection::MicroChannel && !s.request.update && !findMicroChannelCard(s)) return false;
    VireoLink link(s.m, VireoLink::Kind::Bus, s.base);
    if (!detectBus(s, link)) return false;
    identify(s, link);
    return true;
}

}  // namespace vt::vtdrvr::detection
