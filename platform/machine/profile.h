// The machine profile: what hardware and DOS the virtual PC has. Read from an
// INI file in the style of emulator configuration files; every key is
// optional and the defaults give a VGA PC with VBE, a simulated serial touch
// controller on COM1 and drive C: holding the kit. The machine core holds
// only its own [machine] keys; every other module's settings are declared,
// parsed and typed by that module (video_settings.h, uart_settings.h,
// dos_settings.h, drive_settings.h...) and kept here without the core
// knowing them.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/machine/settings.h"

namespace vt {

enum class Bus { ISA, MicroChannel };

// The settings a module keeps in a struct of its own (the video's, DOS's,
// the COM ports', the drives'), one value of each type. The module's section
// fills its struct as the profile is read (SettingKey::apply); a struct never
// set reads as its defaults. The machine core knows none of these types.
class ModuleSettings {
public:
    template <class T>
    T& get() {
        Slot& slot = values_[std::type_index(typeid(T))];
        if (!slot.value.has_value()) {
            slot.value = T{};
            slot.equal = [](const std::any& a, const std::any& b) {
                const T* x = std::any_cast<T>(&a);
                const T* y = std::any_cast<T>(&b);
                return (x ? *x : T{}) == (y ? *y : T{});
            };
        }
        return *std::any_cast<T>(&slot.value);
    }
    template <class T>
    const T& get() const {
        static const T defaults{};
        auto it = values_.find(std::type_index(typeid(T)));
        return it == values_.end() ? defaults : *std::any_cast<T>(&it->second.value);
    }

    // Whether every module's struct holds the same values in both (a struct
    // one side never set counts as its defaults). Module structs compare
    // with their own operator==.
    bool operator==(const ModuleSettings& other) const;

private:
    struct Slot {
        std::any value;
        bool (*equal)(const std::any&, const std::any&) = nullptr;  // an empty side is T{}
    };
    std::map<std::type_index, Slot> values_;
};

struct MachineProfile {
    // [machine]
    Bus bus = Bus::ISA;
    int cpu = 386;                    // 86, 186, 286, 386, 486
    uint32_t mips = 20;               // x86 instructions per second, in millions
    uint32_t conventionalKiB = 640;
    // Every other section's settings, each in its module's own struct:
    // profile.module<VideoSettings>().adapter.
    ModuleSettings modules;

    template <class T>
    T& module() { return modules.get<T>(); }
    template <class T>
    const T& module() const { return modules.get<T>(); }

    bool operator==(const MachineProfile&) const = default;
};

// The keys whose declared default (what --help-config shows) does not give
// what their module's struct holds by itself: each "[section] key" whose
// default, read as a profile line, changes a fresh profile (or is refused).
// Families of keys and keys without a default are not checked.
std::vector<std::string> settingDefaultsThatDiffer(const SettingsRegistry& registry);

// Reads INI text into `profile` (which holds the defaults to start from),
// checking every line against the sections `registry` declares. Returns
// "" or "profile line N: what is wrong".
std::string parseProfile(const std::string& text, const SettingsRegistry& registry, MachineProfile& profile);
// Reads and parses a file (see readInputFile); an unreadable file is an
// error, and errors name the file.
std::string loadProfile(const std::string& path, const SettingsRegistry& registry, MachineProfile& profile);

// The bounds on what vtpc reads from the host as text (machine profiles,
// scenario scripts): far beyond any real one, small enough that the reader
// never holds much memory.
constexpr size_t kMaxInputFileBytes = size_t(4) << 20;
constexpr size_t kMaxInputLineBytes = size_t(64) << 10;
// Reads a regular host file of at most kMaxInputFileBytes whose lines hold
// at most kMaxInputLineBytes each into `text`. Directories, devices, pipes
// and sockets are refused without being read. Returns "" or why the file
// cannot be used, naming it.
std::string readInputFile(const std::string& path, std::string& text);

}  // namespace vt
