/*
 * Decides how a controller answers, per model. findModel looks a model up in the identity table.
 * replyTo maps each command letter to its reply packets, which usually end with an
 * acknowledgement. diagnosticReply and dataSet build the "u" diagnostics from data computed once
 * at construction, and touchReport and untouchReport build the "T" packets. Faults are copied at
 * construction: wrongReplies rewrites the letter of every reply, and stopsMidWave cuts short the
 * wave A transfer.
 */
#include "platform/sim/vireo_responder.h"

#include <algorithm>
#include <iterator>

namespace vt::vireo {
namespace {

constexpr Model kModels[] = {
    // number  type  pressure  ID4   ID5   ID7
    {7100, '1', false, 0x12, 0x11, 6},
    {7200, '0', false, 0x20, 0x12, 0},
    {7210, '0', false, 0x31, 0x12, 3},
    {7300, '3', false, 0x40, 0x13, 0},
    {7400, '2', true, 0x51, 0x21, 0},
    {7410, '2', true, 0x43, 0x21, 0},
    {7601, '0', false, 0x20, 0x12, 0},
    {7201, '0', false, 0x20, 0x12, 0},
    {7702, '0', false, 0x22, 0x12, 0},
    {7202, '0', false, 0x22, 0x12, 0},
};

// The 7210's variant with wide gain levels: its "I" reply names it in byte 8.
constexpr Model k7210B = {7210, '0', false, 0x32, 0x12, 5};

constexpr uint8_t kGainLevelsSet = 0, kCountersSet = 1, kWaveASet = 2, kWaveBSet = 3;
constexpr size_t kMaxWavePackets = 255;  // the count travels in one byte

// The owner text every simulated controller carries (seven characters).
constexpr char kOwner[] = "VTSIM01";
// sizeof counts the terminating null, so the text is seven characters; only those seven are copied
// into the "O" packet.
static_assert(sizeof kOwner == 8);

}  // namespace

const Model* findModel(int number) {
    auto it = std::find_if(std::begin(kModels), std::end(kModels), [&](const Model& m) { return m.number == number; });
    return it == std::end(kModels) ? nullptr : &*it;
}

const Model* findModel(const std::string& name) {
    if (name == "7210B") return &k7210B;
    int number = 0;
    for (char c : name) {
        // Any non-digit fails, so signs and spaces do too. Checking the value before multiplying
        // keeps it within an int: at most 999999. "7210" gives 7210.
        if (c < '0' || c > '9' || number > 99999) return nullptr;
        number = number * 10 + (c - '0');
    }
    return name.empty() ? nullptr : findModel(number);
}

// parameters_ starts as a bare "P" packet, so irq() is 0 until a "P" command or setIrq. The
// diagnostics are built once, with the configured wave sample count.
Responder::Responder(const Model& model, const SimOptions& options)
    : model_(model), faults_(options.faults), diagnostics_(acoustic::diagnostics(options.waveSamples)),
      parameters_(makePacket('P')) {}

Packet Responder::identification() const {
    return makePacket('I', {uint8_t(model_.screenType), 0x00, uint8_t(model_.pressure ? 0x80 : 0x00),
                            model_.revisionLow, model_.revisionHigh, 0x00, model_.variant});
}

std::vector<Packet> Responder::replyTo(const Packet& command) {
    const Packet ack = makePacket('A');
    std::vector<Packet> replies;
    switch (char(command[0])) {
    case 'a':
    case 'Q':
        // "a" and "Q" get only the acknowledgement.
        replies = {ack};
        break;
    case 'i':
        replies = {identification(), ack};
        break;
    case 'o': {
        Packet owner = makePacket('O');
        std::copy_n(kOwner, 7, owner.begin() + 1);
        replies = {owner, ack};
        break;
    }
    case 'd':
        replies = {makePacket('D', {faults_.selfTest[0], faults_.selfTest[1]}), ack};
        break;
    case 'p':
        replies = {parameters_, ack};
        break;
    case 'P':
        // The whole command is stored, so a later "p" echoes it back byte for byte.
        parameters_ = command;
        replies = {ack};
        break;
    case 'M':
        // The mode is taken from byte 3 (index 2) of the command.
        mode_ = command[2];
        replies = {ack};
        break;
    case 'u':
        replies = diagnosticReply(command);
        break;
    default:
        break;  // not a command this controller knows: no answer
    }
    // This also rewrites the acknowledgement. An unknown command has no replies, so nothing
    // changes.
    if (faults_.wrongReplies)
        for (Packet& p : replies) p[0] = 'E';  // answers, but never with the packet asked for
    return replies;
}

std::vector<Packet> Responder::diagnosticReply(const Packet& command) const {
    const Packet ack = makePacket('A');
    switch (char(command[1])) {
    // The count fits in one byte because wave sets are capped at 255 packets. A wave of 120
    // samples reports 120. An unknown set reports 0.
    case 'S': return {makePacket('U', {'S', command[2], uint8_t(dataSet(command[2]).size())}), ack};
    case 'C': {
        std::vector<Packet> replies = dataSet(command[2]);
        if (faults_.stopsMidWave && command[2] == kWaveASet) {
            // Only for wave A, and only on "uC": 120 packets shrink to 60 with no "A", while "uS"
            // still reports 120.
            replies.resize(replies.size() / 2);  // and no acknowledgement: it has stopped
            return replies;
        }
        replies.push_back(ack);
        return replies;
    }
    case 'N': {
        const auto& sn = acoustic::kSerialNumber;
        // The serial number fills bytes 4 to 8, after "N" and a zero.
        return {makePacket('U', {'N', 0, sn[0], sn[1], sn[2], sn[3], sn[4]}), ack};
    }
    // An unknown second letter gets no packets, not even "A".
    default: return {};
    }
}

// The packets of a data set, each led by "U" and the set number; the values
// sit in bytes 3 and 5 (and 4 and 6 for the counters' high bytes).
std::vector<Packet> Responder::dataSet(uint8_t set) const {
    const acoustic::Diagnostics& d = diagnostics_;
    // The set number sits in byte 2, a in byte 3 and b in byte 5, with byte 4 left at zero. Each
    // value is cut to its low byte.
    auto pair = [set](unsigned a, unsigned b) { return makePacket('U', {set, uint8_t(a), 0, uint8_t(b)}); };
    std::vector<Packet> packets;
    switch (set) {
    case kGainLevelsSet:
        // The 7210B and 7100S report 16-bit gain levels, low bytes first.
        if (model_.variant == 5 || model_.variant == 6) {
            packets.push_back(pair(d.xAgc & 0xFF, d.yAgc & 0xFF));
            packets.push_back(pair(d.xAgc >> 8, d.yAgc >> 8));
        } else {
            packets.push_back(pair(d.xAgc & 0xFF, d.yAgc & 0xFF));
        }
        packets.push_back(pair(d.p[2], d.p[3]));  // P5, P6
        packets.push_back(pair(d.p[4], d.p[5]));  // P7, P8
        packets.push_back(pair(d.p[0], d.p[1]));  // P3, P4
        packets.push_back(pair(d.p[6], 0));       // P9
        break;
    case kCountersSet:
        // Each packet carries two 16-bit counters, each low byte first.
        for (size_t i = 0; i < d.counters.size(); i += 2) {
            uint16_t a = d.counters[i], b = d.counters[i + 1];
            packets.push_back(makePacket('U', {set, uint8_t(a), uint8_t(a >> 8), uint8_t(b), uint8_t(b >> 8)}));
        }
        break;
    case kWaveASet:
    case kWaveBSet: {
        // Set 2 reads waves[0] and set 3 reads waves[1].
        const auto& wave = d.waves[set - kWaveASet];
        for (size_t k = 0; k < wave.size() && k < kMaxWavePackets; ++k) packets.push_back(pair(wave[k].first, wave[k].second));
        break;
    }
    default: break;
    }
    return packets;
}

Packet Responder::reading(uint8_t status, const SensorReading& r, int z) const {
    // X and Y go low byte first. z is cut to one byte.
    return makePacket('T', {status, uint8_t(r.x), uint8_t(r.x >> 8), uint8_t(r.y), uint8_t(r.y >> 8), uint8_t(z)});
}

Packet Responder::touchReport(const SensorReading& r) const {
    // A pressure model's touch packet never carries 0 pressure: z = 300 becomes 255 and z = 0
    // becomes 1. A model without pressure always sends 0.
    return reading(kStatusTouch, r, model_.pressure ? std::clamp(r.z, 1, 255) : 0);
}

// A release packet always carries 0 pressure.
Packet Responder::untouchReport(const SensorReading& r) const { return reading(kStatusUntouch, r, 0); }

}  // namespace vt::vireo
