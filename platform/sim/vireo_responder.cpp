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

// The owner text every simulated controller carries (seven characters).
constexpr char kOwner[] = "VTSIM01";
static_assert(sizeof kOwner == 8);

}  // namespace

const Model* findModel(int number) {
    auto it = std::find_if(std::begin(kModels), std::end(kModels), [&](const Model& m) { return m.number == number; });
    return it == std::end(kModels) ? nullptr : &*it;
}

Responder::Responder(const Model& model, const ControllerFaults& faults)
    : model_(model), faults_(faults), parameters_(makePacket('P')) {}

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
        parameters_ = command;
        replies = {ack};
        break;
    case 'M':
        mode_ = command[2];
        replies = {ack};
        break;
    default:
        break;  // not a command this controller knows: no answer
    }
    if (faults_.wrongReplies)
        for (Packet& p : replies) p[0] = 'E';  // answers, but never with the packet asked for
    return replies;
}

Packet Responder::reading(uint8_t status, const SensorReading& r, int z) const {
    return makePacket('T', {status, uint8_t(r.x), uint8_t(r.x >> 8), uint8_t(r.y), uint8_t(r.y >> 8), uint8_t(z)});
}

Packet Responder::touchReport(const SensorReading& r) const {
    return reading(kStatusTouch, r, model_.pressure ? std::clamp(r.z, 1, 255) : 0);
}

Packet Responder::untouchReport(const SensorReading& r) const { return reading(kStatusUntouch, r, 0); }

}  // namespace vt::vireo
