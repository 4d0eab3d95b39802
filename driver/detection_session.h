// The state one detection run shares between its procedures: the machine,
// the request, the port and line as found, the result being filled, and the
// polling helpers (BIOS tick time-outs, messages that end the installer).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "driver/detection.h"
#include "driver/detection_ticks.h"
#include "driver/model_params.h"

namespace vt::vtdrvr::detection {

// The fatal messages; each ends the installer with exit code 1.
inline constexpr char kComPortNotInstalled[] = "COM port not installed.";
inline constexpr char kNotDetected[] = "Controller not detected.";
inline constexpr char kNoMicroChannel[] = "System does not have a Micro Channel bus.";
inline constexpr char kNoPcBus[] = "System does not have a PC-Bus.";
inline constexpr char kCannotOutput[] = "Cannot output to controller.";
inline constexpr char kNotResponding[] = "Controller not responding.";
inline constexpr char kNotRespondingCorrectly[] = "Controller not responding correctly.";

class Session {
public:
    Session(Guest& machine, const DetectionRequest& request, const Printer& print, const ModelParams& model);

    Guest& m;
    const DetectionRequest& request;
    const Printer& print;
    const ModelParams model;
    DetectionResult result;
    uint16_t base = 0;  // UART or card base port
    uint8_t irq = 0;

    bool onComPort() const;
    bool serial() const { return model.connection == Connection::Serial; }

    template <class Ready>
    bool waitTicks(uint32_t n, Ready ready) {
        return detection::waitTicks(m, n, ready);
    }

    uint8_t in(int offset) { return m.in8(uint16_t(base + offset)); }
    void out(int offset, uint8_t v) { m.out8(uint16_t(base + offset), v); }
    // A port write with interrupts off, as the byte transmit routines do it.
    void outWithInterruptsOff(int offset, uint8_t v);

    // Prints `message` with its line end and sets exit code 1; false, so a
    // procedure can `return fail(...)`.
    bool fail(const char* message);
    void warnTransmittingContinuously();
};

// Reports (detection_reports.cpp).
void printSelfTestReport(Session& s);
void printOrvataReport(Session& s, uint16_t revisionMajor, uint16_t revisionMinor, uint8_t selfTestCode);

// Serial line (detection_serial.cpp). Each returns false when the run ends.
void programUart(Session& s);
bool serialPortSetup(Session& s);
void quietCheck(Session& s);
void handshakeAndFifoReport(Session& s);
// The 630/730 byte transport.
bool sendControllerByte(Session& s, uint8_t byte);
std::optional<uint8_t> receiveControllerByte(Session& s);

// Family procedures; each returns false when the run ends with exit code 1.
bool procedure630(Session& s);
bool procedure730(Session& s);
bool procedure616(Session& s);
bool procedure731(Session& s);
bool procedureVireo(Session& s);

// The system configuration: true on a Micro Channel machine.
bool isMicroChannel(Guest& m);
// Finds the Vireo card in the Micro Channel slots and takes its base and
// line from the POS bytes; false when the run ends.
bool findMicroChannelCard(Session& s);

}  // namespace vt::vtdrvr::detection
