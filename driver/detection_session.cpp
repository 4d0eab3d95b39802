// Polling helpers and the failure messages shared by every procedure.
#include "driver/detection_session.h"


namespace vt::vtdrvr::detection {

// base and irq start as the request's values. Procedures may replace them with what they find,
// such as a Micro Channel card's port and line.
Session::Session(Guest& machine, const DetectionRequest& req, const Printer& printer, const ModelParams& params)
    : m(machine), request(req), print(printer), model(params), base(req.basePort), irq(req.irq) {}

// Port numbers outside 1 to 4 are false, for example 0 or 0xFFFF, as the update tests pass for a
// port module or a bus card.
bool Session::onComPort() const {
    return serial() && request.comPort >= 1 && request.comPort <= 4;
}

// The interrupt flag is set again only if it was set before, so a caller that already runs with
// interrupts off keeps them off.
void Session::outWithInterruptsOff(int offset, uint8_t v) {
    bool wasEnabled = m.interruptsEnabled();
    m.cli();
    out(offset, v);
    if (wasEnabled) m.sti();
}

bool Session::fail(const char* message) {
    print(std::string(message) + "\r\n");
    result.exitCode = 1;
    return false;
}

// Exit code 3 marks a warning. Unlike fail, this returns nothing that stops the procedure, so
// detection carries on.
void Session::warnTransmittingContinuously() {
    print("WARNING - Touchscreen fault - controller is transmitting continuously.\r\n");
    result.exitCode = 3;
}

}  // namespace vt::vtdrvr::detection
