// The machine profile's settings, declared by the modules that read them.
//
// Each device or subsystem declares its section beside its code, the way
// emulators describe their devices: the section's name, its keys, each
// key's default, the values it takes and a line of help. The PC's assembly
// collects the sections into one SettingsRegistry; the profile reader checks
// every line against it (an unknown section or key, or a value the key does
// not take, is an error naming the line) and each key's `apply` puts the
// value into its module's own struct, which every reader of the module gets
// as profile.module<T>(). `vtpc --help-config` prints the registry.
//
//   struct PanelSettings { int irq = 5; };
//   const SettingsSection& panelSettings() {
//       static const SettingsSection s{"panel", "the front panel", {
//           {.name = "irq", .defaultValue = "5", .help = "its interrupt line",
//            .allowed = {"2", "3", "5", "7", "10"},
//            .apply = [](const std::string&, const std::string& v, MachineProfile& p) {
//                p.module<PanelSettings>().irq = int(*settingNumber(v, 10));
//                return std::string();
//            }},
//       }};
//       return s;
//   }
//   ... profile.module<PanelSettings>().irq  // 5 unless given
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vt {

struct MachineProfile;

// What a reading gave for the keys without `apply`: section -> key -> value,
// names in lower case, values as written (without comments and surrounding
// blanks).
using SettingValues = std::map<std::string, std::map<std::string, std::string>>;

struct SettingKey {
    std::string name = "";          // lower case; for a family of keys, how the help names them
    std::string defaultValue = "";  // as a profile would write it; "" when there is none
    std::string help = "";          // one line
    // The values the key takes, matched without regard to case; empty when
    // `check` decides, or when any value goes.
    std::vector<std::string> allowed = {};
    // Why a value is bad, or "" when it is good: for values a list cannot name.
    std::function<std::string(const std::string& value)> check = {};
    // For a family of keys (drive letters, card slots): which names belong,
    // and a check that is told which of them it checks.
    std::function<bool(const std::string& key)> matches = {};
    std::function<std::string(const std::string& key, const std::string& value)> checkEntry = {};
    // Puts the (checked) value where its module keeps it typed (a field of
    // MachineProfile for [machine], the module's own struct,
    // MachineProfile::module<T>(), for every other section) instead of into
    // SettingValues; "" or why it cannot. Every key of the machine profile
    // has one.
    std::function<std::string(const std::string& key, const std::string& value, MachineProfile& profile)> apply = {};
};

// The values of a yes/no key.
extern const std::vector<std::string> kYesNo;

struct SettingsSection {
    std::string name;  // lower case
    std::string help;  // one line
    std::vector<SettingKey> keys;

    // The declaration of `key` (lower case), or nullptr.
    const SettingKey* find(const std::string& key) const;
};

class SettingsRegistry {
public:
    // Adds a section; a section of the same name declared again adds its keys.
    void add(const SettingsSection& section);
    const SettingsSection* find(const std::string& name) const;
    const std::vector<SettingsSection>& sections() const { return sections_; }
    // Every section and key with its default, its values and its help.
    std::string describe() const;

private:
    std::vector<SettingsSection> sections_;
};

// A value of a yes/no key (one of kYesNo) read as a bool.
bool settingIsYes(const std::string& value);
// A whole number in `base` (10 or 16), nothing else; nullopt otherwise.
std::optional<long long> settingNumber(const std::string& value, int base);
// For the modules' own value parsers: the text in lower case, and without
// surrounding blanks.
std::string settingLower(std::string text);
std::string settingTrim(const std::string& text);

// A check for a whole number in `base` from `low` to `high`; `message` when
// the value is anything else.
std::function<std::string(const std::string&)> numberBetween(int base, long long low, long long high,
                                                             std::string message);

// Why `value` is no value of the declared key `key` names ("KEY must be A,
// B or C", or what its checks say), or "".
std::string checkSetting(const SettingKey& declared, const std::string& key, const std::string& value);

// Reads INI text, checking every line against `registry`, into `values`
// (and into `profile` for the keys that apply there). Returns "" or
// "profile line N: what is wrong".
std::string parseSettings(const std::string& text, const SettingsRegistry& registry, SettingValues& values,
                          MachineProfile* profile = nullptr);

}  // namespace vt
