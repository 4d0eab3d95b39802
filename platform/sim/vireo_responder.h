// What a Vireo controller answers, whatever the transport (serial line or
// bus card): its identity per model, the replies to every command and the
// touch reports it makes of sensor readings.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/acoustic_diagnostics.h"
#include "platform/sim/glass.h"
#include "platform/sim/sim_options.h"
#include "platform/sim/vireo_packet.h"

namespace vt::vireo {

// The identity a model reports in its "I" packet.
struct Model {
    int number;           // 7210, 7601, ...
    char screenType;      // ID byte 1: '0' Belcor, '1' Tessin, '2' Orvata, '3' Mirren
    bool pressure;        // ID byte 3 bit 7: reports pressure in its touch packets
    uint8_t revisionLow;  // ID byte 4: two revision nibbles
    uint8_t revisionHigh; // ID byte 5: two revision nibbles; high nibble non-zero: zero pressure on release
    uint8_t variant;      // ID byte 7: 3 "7210", 5 "7210B", 6 "7100S", others none
};

// The model with that number (serial and bus members), or nullptr.
const Model* findModel(int number);
// The model a simulated controller is named by: a number, or "7210B" (the
// 7210's variant with wider gain levels, which reports as a 7210).
const Model* findModel(const std::string& name);

constexpr uint8_t kStatusTouch = 0x01;    // touch packet, byte 2: the finger is down
constexpr uint8_t kStatusUntouch = 0x04;  // touch packet, byte 2: the finger has left

class Responder {
public:
    Responder(const Model& model, const SimOptions& options);

    // The packets that answer a command, in the order they are sent ("i"
    // gives "I" then "A"); none for a letter the controller does not know.
    //
    // Diagnostics ("u" and a second letter): "uS" with a data set number in
    // byte 3 answers "U" with the count of the set's packets in byte 4,
    // "uC" sends the set's packets, "uN" answers "U" with the serial number
    // in bytes 4 to 8; each ends with "A". Sets: 0 gain levels and
    // parameters, 1 counters, 2 and 3 waves A and B (at most 255 samples,
    // one a packet).
    std::vector<Packet> replyTo(const Packet& command);

    // "T" packets: X in bytes 3 (low) and 4 (high), Y in 5 and 6, Z in 7.
    Packet touchReport(const SensorReading& r) const;
    Packet untouchReport(const SensorReading& r) const;

    const Model& model() const { return model_; }
    uint8_t irq() const { return parameters_[3]; }
    uint8_t mode() const { return mode_; }
    void setIrq(uint8_t irq) { parameters_[3] = irq; }

private:
    Packet identification() const;
    std::vector<Packet> diagnosticReply(const Packet& command) const;
    std::vector<Packet> dataSet(uint8_t set) const;
    Packet reading(uint8_t status, const SensorReading& r, int z) const;

    const Model& model_;
    ControllerFaults faults_;
    acoustic::Diagnostics diagnostics_;
    Packet parameters_;  // the "P" packet: byte 4 (index 3) is the interrupt line
    uint8_t mode_ = 0;   // byte 3 of the last "M"
};

}  // namespace vt::vireo
