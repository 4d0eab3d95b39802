/*
 * Looks up a command-line controller number in a fixed table of 18 rows and returns its
 * ModelParams. Several numbers share one model code: 7302 and 730 give 730, and 7525, 7535 and 731
 * give 731. Helper functions build the rows for each family, and the methods derive packet length
 * and wait ticks from a row.
 */
#include "driver/model_params.h"

#include <algorithm>
#include <array>

namespace vt::vtdrvr {

namespace {

struct Row {
    uint16_t number;
    ModelParams params;
};

constexpr ModelParams serialVireo(uint16_t code, uint16_t wait) {
    return {code, Connection::Serial, Collection::VireoSerial, true, false, wait, false};
}
constexpr ModelParams busVireo(uint16_t code, Connection c) {
    return {code, c, Collection::VireoBus, true, false, 30, false};
}
// Pressure also sets minTwoTicks, so 731 cards wait at least two ticks and 616 does not.
constexpr ModelParams twoPort(uint16_t code, bool pressure, uint16_t wait) {
    return {code, Connection::Bus, Collection::TwoPort, false, pressure, wait, pressure};
}

constexpr std::array<Row, 18> kModels = {{
    {7100, serialVireo(7100, 40)},
    {7210, serialVireo(7210, 40)},
    {7200, serialVireo(7200, 40)},
    {7302, {730, Connection::Serial, Collection::SixByte, false, true, 60, true}},
    {730, {730, Connection::Serial, Collection::SixByte, false, true, 60, true}},
    {7300, serialVireo(7300, 40)},
    {7410, serialVireo(7410, 30)},
    {7400, serialVireo(7400, 30)},
    {615, {615, Connection::Serial, Collection::FourByte, false, false, 50, false}},
    {630, {630, Connection::Serial, Collection::StartByte, false, false, 80, true}},
    {7535, twoPort(731, true, 40)},
    {7525, twoPort(731, true, 60)},
    {731, twoPort(731, true, 60)},
    {7601, busVireo(7601, Connection::Bus)},
    {7201, busVireo(7201, Connection::Bus)},
    {616, twoPort(616, false, 30)},
    {7702, busVireo(7702, Connection::MicroChannel)},
    {7202, busVireo(7202, Connection::MicroChannel)},
}};

}  // namespace

// Four collected bytes give 3 and six give 5; every other collection, ten bytes, gives 9.
int8_t ModelParams::packetStart() const {
    switch (collection) {
        case Collection::FourByte:
        case Collection::StartByte: return 3;
        case Collection::SixByte: return 5;
        default: return 9;
    }
}

// A 730 at any baud rate, or a 7210 at 1200, gives 2; a bus card passes baud 0 but is not Serial,
// so it gives 1.
uint16_t ModelParams::minWaitTicks(uint32_t baudRate) const {
    bool slowLine = connection == Connection::Serial && baudRate < 2400;
    return minTwoTicks || slowLine ? 2 : 1;
}

std::optional<ModelParams> modelParams(uint16_t controllerNumber) {
    auto it = std::find_if(kModels.begin(), kModels.end(), [&](const Row& r) { return r.number == controllerNumber; });
    if (it == kModels.end()) return std::nullopt;
    return it->params;
}

// 100 ms gives 100/55+1 = 2 ticks; 0 ms gives 1, raised to 2 when the minimum is 2.
uint16_t waitTicksFor(uint16_t waitTime, uint16_t minWaitTicks) {
    return std::max<uint16_t>(uint16_t(waitTime / 55 + 1), minWaitTicks);
}

}  // namespace vt::vtdrvr
