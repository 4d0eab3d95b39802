/*
 * Loads the variables from the block the PSP points at, then allocates a larger block, points the
 * PSP at it and rewrites the variables there. vars_ mirrors the block: set builds the new list on
 * a copy and keeps it only after store has written it.
 */
#include "shell/environment.h"

#include "shell/command_line.h"

namespace vt {

namespace {

constexpr uint16_t kEnvSegmentInPsp = 0x2C;

// Paragraphs in the memory block at `seg`, from its arena header.
uint32_t blockBytes(const Memory& mem, uint16_t seg) {
    // Reads the size word at offset 3 of the arena header one paragraph below the block, so 0x20
    // paragraphs give 512 bytes.
    return uint32_t(mem.rd16(FarPtr(uint16_t(seg - 1), 3))) * 16;
}

}  // namespace

Environment::Environment(Guest& m, uint16_t psp, const std::string& programPath, uint16_t bytes)
    : m_(m), psp_(psp), programPath_(programPath) {
    uint16_t seg = segment();
    if (seg != 0) {
        FarPtr p(seg, 0);
        // Stops at the empty string that ends the list, or after 512 strings. Entries without '='
        // are skipped but still stepped over.
        for (int guard = 0; guard < 512 && m.mem().rd8(p) != 0; ++guard) {
            std::string s = m.mem().readAsciiz(p, 1024);
            size_t eq = s.find('=');
            if (eq != std::string::npos) vars_.emplace_back(s.substr(0, eq), s.substr(eq + 1));
            p = p + uint16_t(s.size() + 1);
        }
    }
    // A block of our own with room to grow.
    Regs r;
    r.ax = 0x4800;
    // Rounded up, so 1000 bytes ask for 63 paragraphs. If allocation fails, the old block stays in
    // use unchanged.
    r.bx = uint16_t((bytes + 15) / 16);
    m.intr(0x21, r);
    if (!r.cf()) {
        m.mem().wr16(FarPtr(psp_, kEnvSegmentInPsp), r.ax);
        store(vars_);
    }
}

uint16_t Environment::segment() const { return m_.mem().rd16(FarPtr(psp_, kEnvSegmentInPsp)); }

std::optional<std::string> Environment::get(const std::string& name) const {
    std::string key = upperAscii(name);
    for (auto& [k, v] : vars_)
        if (upperAscii(k) == key) return v;
    return std::nullopt;
}

bool Environment::set(const std::string& name, const std::string& value) {
    std::string key = upperAscii(name);
    auto vars = vars_;
    std::erase_if(vars, [&](auto& kv) { return upperAscii(kv.first) == key; });
    if (!value.empty()) vars.emplace_back(key, value);
    if (!store(vars)) return false;
    vars_ = std::move(vars);
    return true;
}

bool Environment::store(const std::vector<std::pair<std::string, std::string>>& vars) {
    std::string block;
    for (auto& [k, v] : vars) block += k + "=" + v + '\0';
    block += '\0';
    // After the empty string come a word of 1 and the program's path.
    block += std::string("\x01\x00", 2);
    block += programPath_ + '\0';
    uint16_t seg = segment();
    // Nothing is written when there is no block or the text would not fit.
    if (seg == 0 || block.size() > blockBytes(m_.mem(), seg)) return false;
    m_.mem().write(FarPtr(seg, 0), std::span(reinterpret_cast<const uint8_t*>(block.data()), block.size()));
    return true;
}

}  // namespace vt
