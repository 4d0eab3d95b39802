// The parts the PC is built from, as a list: each row is a part's profile
// section and, for a part the profile may leave out or multiply (the COM
// ports, the Sound Blaster, the touch cards), how it plugs in. The settings
// registry is the rows' sections in order and the PC plugs the rows in the
// same order, so a new device is its code, its section beside it and a row
// in pc_parts.cpp; nothing of Pc changes. The parts every PC has (the
// machine, the video adapter, DOS and its drives, the glass) have no plug:
// Pc builds them itself, as every other part stands on them.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/devices/audio_mixer.h"
#include "platform/devices/dma8237.h"
#include "platform/devices/uart.h"
#include "platform/machine/machine.h"
#include "platform/machine/profile.h"
#include "platform/machine/settings.h"
#include "platform/sim/glass.h"
#include "platform/sim/sim_options.h"

namespace vt {

// What a part plugs into: the machine its ports, IRQ lines and clock are on,
// the profile it reads, and the PC's shared pieces.
struct PcSockets {
    Machine& machine;
    const MachineProfile& profile;
    Glass& glass;
    const SimOptions& simOptions;
    Dma8237& dma;
    AudioMixer& audio;
};

// What the rows plugged in, owned for the PC's life and found by type; taken
// out last first, as they went in.
class PluggedParts {
public:
    PluggedParts() = default;
    PluggedParts(const PluggedParts&) = delete;
    PluggedParts& operator=(const PluggedParts&) = delete;
    ~PluggedParts() {
        while (!parts_.empty()) parts_.pop_back();
    }

    template <class T>
    T& add(std::unique_ptr<T> part) {
        T& added = *part;
        parts_.push_back(std::make_unique<Held<T>>(std::move(part)));
        return added;
    }
    // The part of type T, or nullptr when none went in.
    template <class T>
    T* find() const {
        for (const auto& p : parts_)
            if (auto* held = dynamic_cast<const Held<T>*>(p.get())) return held->part.get();
        return nullptr;
    }

private:
    struct Any {
        virtual ~Any() = default;
    };
    template <class T>
    struct Held : Any {
        explicit Held(std::unique_ptr<T> p) : part(std::move(p)) {}
        std::unique_ptr<T> part;
    };
    std::vector<std::unique_ptr<Any>> parts_;
};

// The COM ports' UARTs, COM1 to COM4; none for a port set to "none".
struct ComPorts {
    std::array<std::unique_ptr<Uart>, 4> uart;
};

struct PcPart {
    const SettingsSection& (*settings)();
    // Plugs in what the profile asks of the part; "" or why the PC cannot be
    // built. nullptr for a part Pc builds itself.
    std::string (*plug)(PcSockets& sockets, PluggedParts& plugged) = nullptr;
};

// Every part, in the order of the profile's help and of plugging in.
const std::vector<PcPart>& pcParts();

}  // namespace vt
