// The detection run the installer calls: serial port set-up, the family
// procedure, the handshake and FIFO report and the self-test verdict; and
// the removal commands of the Vireo bus cards.
#include "driver/detection.h"

#include <algorithm>

#include "driver/detection_session.h"
#include "driver/detection_vireo_link.h"

namespace vt::vtdrvr {

using namespace detection;

namespace {

bool runFamilyProcedure(Session& s) {
    bool serialCommands = s.request.programSetup && s.onComPort();
    switch (s.model.collection) {
    case Collection::FourByte: return true;
    case Collection::StartByte: return !serialCommands || procedure630(s);
    case Collection::SixByte: return !serialCommands || procedure730(s);
    case Collection::VireoSerial: return !serialCommands || procedureVireo(s);
    case Collection::VireoBus: return procedureVireo(s);
    case Collection::TwoPort: return s.model.modelCode == 731 ? procedure731(s) : procedure616(s);
    }
    return true;
}

// Reprogramming an installed driver: 615 and 616 need nothing.
bool reprogrammed(const ModelParams& model) {
    return model.modelCode != 615 && model.modelCode != 616;
}

bool selfTestFailed(const DetectionResult& r) {
    return std::any_of(r.controllerInfo.begin() + 4, r.controllerInfo.begin() + 12, [](uint8_t b) { return b != 0; });
}

}  // namespace

DetectionResult detectAndProgram(Guest& m, const DetectionRequest& request, const Printer& print) {
    std::optional<ModelParams> model = modelParams(request.controller);
    if (!model) {
        DetectionResult unknown;
        unknown.exitCode = 1;
        return unknown;
    }
    Session s(m, request, print, *model);
    s.result.pressure = model->alwaysPressure;
    auto finish = [&s] {
        s.result.basePort = s.base;
        s.result.irq = s.irq;
        return s.result;
    };
    if (request.update && !request.programSetup) return finish();
    if (request.update && !reprogrammed(*model)) {
        // Nothing to send, but the line is reported as after any reprogramming.
        if (s.onComPort()) handshakeAndFifoReport(s);
        return finish();
    }
    if (s.onComPort()) {
        if (request.update) {
            programUart(s);
        } else if (!serialPortSetup(s)) {
            return finish();
        }
    }
    if (!runFamilyProcedure(s)) return finish();
    if (s.onComPort()) handshakeAndFifoReport(s);
    if (selfTestFailed(s.result)) s.result.exitCode = 2;
    return finish();
}

void sendRemovalCommands(Guest& m, uint16_t controller, uint16_t basePort) {
    std::optional<ModelParams> model = modelParams(controller);
    if (!model || model->collection != Collection::VireoBus) return;
    VireoLink link(m, VireoLink::Kind::Bus, basePort);
    if (model->connection == Connection::MicroChannel) {
        link.send(vireoCommand('Q', {0x01}));
        return;
    }
    // The card stops using its interrupt line.
    VireoPacket parameters{};
    link.send(vireoCommand('p'));
    link.waitReply('P', parameters);
    link.waitReply('A');
    parameters[3] = 0;
    link.send(parameters);
    link.waitReply('A');
}

}  // namespace vt::vtdrvr
