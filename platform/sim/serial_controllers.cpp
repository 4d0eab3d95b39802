/*
 * Turns a model string into a simulated serial controller. A string made only of digits is parsed
 * and switched on, and the one model with a letter is compared as text. Anything else gives
 * nullptr, with an error that lists the accepted models.
 */
#include "platform/sim/serial_controllers.h"

#include <charconv>

#include "platform/sim/controller_615.h"
#include "platform/sim/controller_630.h"
#include "platform/sim/controller_730.h"
#include "platform/sim/vireo_serial_controller.h"

namespace vt {

std::unique_ptr<SerialDevice> makeSimulatedSerialController(const std::string& model, Machine&, Glass& glass,
                                                            const SimOptions& options, std::string& error) {
    int number = 0;
    auto [end, ec] = std::from_chars(model.data(), model.data() + model.size(), number);
    // The whole string must convert: "72x0" stops early, "7210 " leaves a space and "" has
    // nothing, so all three fall through to the error.
    bool numeric = !model.empty() && ec == std::errc() && end == model.data() + model.size();
    if (numeric) {
        switch (number) {
        case 615: return std::make_unique<Controller615>(glass, options);
        case 630: return std::make_unique<Controller630>(glass, options);
        case 730:
        case 7302: return std::make_unique<Controller730>(glass, options);
        case 7100:
        case 7200:
        case 7210:
        case 7300:
        case 7400:
        case 7410: return std::make_unique<VireoSerialController>(*vireo::findModel(number), glass, options);
        default: break;
        }
    }
    if (model == "7210B") return std::make_unique<VireoSerialController>(*vireo::findModel(model), glass, options);
    error = "\"" + model + "\" is not a serial touch controller (615, 630, 730, 7302, 7100, 7200, 7210, 7210B, 7300, 7400, 7410)";
    return nullptr;
}

}  // namespace vt
