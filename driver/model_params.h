// What the driver needs to know about each controller model: how it is
// connected, how its bytes are collected into packets, whether it measures
// pressure, and its default and minimum untouch wait.
#pragma once

#include <cstdint>
#include <optional>

namespace vt::vtdrvr {

enum class Connection { Serial, Bus, MicroChannel };

enum class Collection {
    FourByte,     // 615
    StartByte,    // 630: start byte then two bytes
    SixByte,      // 730
    VireoSerial,  // lead-in, eight data bytes, checksum
    TwoPort,      // 616, 731 cards
    VireoBus,     // eight-port Vireo cards
};

struct ModelParams {
    uint16_t modelCode = 0;        // what DriverInfo's ModelCode holds
    Connection connection = Connection::Serial;
    Collection collection = Collection::VireoSerial;
    bool vireoFamily = false;
    bool alwaysPressure = false;   // 730 and 731; the Vireo family as identified
    uint16_t defaultWaitTime = 0;  // milliseconds
    bool minTwoTicks = false;      // 630, 730 and 731 always wait at least 2 ticks

    // The packet-start value of PacketCountdown: collected length - 1.
    int8_t packetStart() const;
    // 2 for the models above and for slow serial lines (below 2400 baud,
    // which includes an outside port module's baud rate 0), else 1.
    uint16_t minWaitTicks(uint32_t baudRate) const;
};

// The parameters for a controller number as given on the command line
// (7302 is stored as 730, 7525 and 7535 as 731), or nothing for a number
// the driver does not know.
std::optional<ModelParams> modelParams(uint16_t controllerNumber);

// WaitTime / 55 + 1, at least the model's minimum.
uint16_t waitTicksFor(uint16_t waitTime, uint16_t minWaitTicks);

}  // namespace vt::vtdrvr
