// The interpreter's environment: NAME=value strings kept in its environment
// block in machine memory (PSP:2Ch), which DOS copies for every program it
// starts.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine/guest.h"

namespace vt {

class Environment {
public:
    // Takes over the block the process was started with and, when DOS can
    // give one, moves to a larger block of `bytes` so SET has room.
    Environment(Guest& m, uint16_t psp, const std::string& programPath, uint16_t bytes);

    std::optional<std::string> get(const std::string& name) const;
    // Sets (or with an empty value removes) a variable; false when the block
    // is full ("Out of environment space").
    bool set(const std::string& name, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& vars() const { return vars_; }

private:
    bool store(const std::vector<std::pair<std::string, std::string>>& vars);
    uint16_t segment() const;

    Guest& m_;
    uint16_t psp_;
    std::string programPath_;
    std::vector<std::pair<std::string, std::string>> vars_;
};

}  // namespace vt
