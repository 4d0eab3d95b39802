#include "platform/machine/settings.h"

#include <ini.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace vt {

const std::vector<std::string> kYesNo = {"yes", "no", "on", "off", "true", "false", "1", "0"};

namespace {

// "vga   # the default" -> "vga": a comment starts at a '#' or ';' that
// follows a blank, so values such as host paths keep their own characters.
std::string withoutInlineComment(const std::string& value) {
    for (size_t i = 1; i < value.size(); ++i)
        if ((value[i] == '#' || value[i] == ';') && (value[i - 1] == ' ' || value[i - 1] == '\t'))
            return value.substr(0, i);
    return value;
}

// "a, b or c"
std::string listed(const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += i + 1 == values.size() ? " or " : ", ";
        out += values[i];
    }
    return out;
}

// The reading of one profile. inih finds the sections, keys and comments;
// this side hands it the text a line at a time, which gives the line numbers
// the library itself does not pass on and keeps values of any length (the
// library cuts lines at a couple of hundred bytes).
struct Reading {
    const std::string& text;
    const SettingsRegistry& registry;
    SettingValues& values;
    MachineProfile* profile;
    size_t pos = 0;
    int lineNo = 0;
    std::string line;  // the current line, whole
    int errorLine = 0;
    std::string error;

    char* nextLine(char* out, int room) {
        if (pos >= text.size() || room < 3) return nullptr;
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Leading blanks are dropped so that an indented line is a line of
        // its own, never the continuation of the value above it.
        size_t start = std::min(line.find_first_not_of(" \t"), line.size());
        noticeSection(line.substr(start));
        size_t n = std::min(line.size() - start, size_t(room) - 2);
        std::memcpy(out, line.data() + start, n);
        out[n] = '\n';
        out[n + 1] = '\0';
        return out;
    }

    // inih reports no section of its own, so an unknown one is named here,
    // at its header, even when no key follows.
    void noticeSection(const std::string& text) {
        size_t close = text.find(']');
        if (text.empty() || text[0] != '[' || close == std::string::npos) return;
        std::string name = settingLower(settingTrim(text.substr(1, close - 1)));
        if (!registry.find(name)) fail("unknown section [" + name + "]");
    }

    bool fail(const std::string& message) {
        if (!errorLine) errorLine = lineNo, error = message;
        return false;
    }

    bool take(const std::string& sectionName, const std::string& keyName) {
        if (errorLine) return false;
        std::string sectionKey = settingLower(settingTrim(sectionName)), key = settingLower(settingTrim(keyName));
        if (sectionKey.empty()) return fail("\"" + key + "\" comes before any [section]");
        const SettingsSection* section = registry.find(sectionKey);
        if (!section) return false;  // named at its header
        const SettingKey* declared = section->find(key);
        if (!declared) return fail("[" + sectionKey + "] has no key \"" + key + "\"");
        // The value is taken from the whole line: inih may have cut it.
        size_t sep = line.find_first_of("=:");
        std::string value = settingTrim(withoutInlineComment(sep == std::string::npos ? "" : line.substr(sep + 1)));
        if (std::string why = checkSetting(*declared, key, value); !why.empty()) return fail(why);
        if (!declared->allowed.empty()) value = settingLower(value);  // one spelling for the modules to compare
        if (!declared->apply) {
            values[sectionKey][key] = value;
        } else if (profile) {
            if (std::string why = declared->apply(key, value, *profile); !why.empty()) return fail(why);
        }
        return true;
    }
};

}  // namespace

const SettingKey* SettingsSection::find(const std::string& key) const {
    for (const SettingKey& k : keys)
        if (!k.matches && k.name == key) return &k;
    for (const SettingKey& k : keys)
        if (k.matches && k.matches(key)) return &k;
    return nullptr;
}

void SettingsRegistry::add(const SettingsSection& section) {
    for (SettingsSection& s : sections_)
        if (s.name == section.name) {
            s.keys.insert(s.keys.end(), section.keys.begin(), section.keys.end());
            return;
        }
    sections_.push_back(section);
}

const SettingsSection* SettingsRegistry::find(const std::string& name) const {
    for (const SettingsSection& s : sections_)
        if (s.name == name) return &s;
    return nullptr;
}

std::string SettingsRegistry::describe() const {
    std::ostringstream out;
    for (const SettingsSection& s : sections_) {
        out << "[" << s.name << "]  " << s.help << "\n";
        for (const SettingKey& k : s.keys) {
            out << "  " << k.name << " = " << (k.defaultValue.empty() ? "(none)" : k.defaultValue) << "\n";
            out << "      " << k.help;
            if (!k.allowed.empty()) out << " (" << (k.allowed == kYesNo ? "yes or no" : listed(k.allowed)) << ")";
            out << "\n";
        }
        out << "\n";
    }
    return out.str();
}

std::string settingLower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string settingTrim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r\n") - b + 1);
}

bool settingIsYes(const std::string& value) {
    std::string v = settingLower(value);
    return v == "yes" || v == "on" || v == "true" || v == "1";
}

std::optional<long long> settingNumber(const std::string& value, int base) {
    if (value.empty()) return std::nullopt;
    char* end = nullptr;
    errno = 0;
    long long n = std::strtoll(value.c_str(), &end, base);
    if (errno || *end != '\0') return std::nullopt;
    return n;
}

std::function<std::string(const std::string&)> numberBetween(int base, long long low, long long high,
                                                             std::string message) {
    return [=](const std::string& value) {
        auto n = settingNumber(value, base);
        return n && *n >= low && *n <= high ? std::string() : message;
    };
}

std::string checkSetting(const SettingKey& declared, const std::string& key, const std::string& value) {
    if (!declared.allowed.empty()) {
        std::string v = settingLower(value);
        if (std::find(declared.allowed.begin(), declared.allowed.end(), v) == declared.allowed.end())
            return key + " must be " + (declared.allowed == kYesNo ? "yes or no" : listed(declared.allowed));
    }
    if (declared.check)
        if (std::string why = declared.check(value); !why.empty()) return why;
    return declared.checkEntry ? declared.checkEntry(key, value) : "";
}

std::string parseSettings(const std::string& text, const SettingsRegistry& registry, SettingValues& values,
                          MachineProfile* profile) {
    Reading r{text, registry, values, profile, 0, 0, "", 0, ""};
    auto reader = [](char* str, int num, void* stream) { return static_cast<Reading*>(stream)->nextLine(str, num); };
    auto handler = [](void* user, const char* section, const char* name, const char*) {
        return static_cast<Reading*>(user)->take(section, name) ? 1 : 0;
    };
    int bad = ini_parse_stream(reader, &r, handler, &r);
    if (r.errorLine && (bad <= 0 || r.errorLine <= bad))
        return "profile line " + std::to_string(r.errorLine) + ": " + r.error;
    if (bad == 0) return "";
    if (bad < 0) return "profile cannot be read";
    // A line inih could not read: find it again to say what it lacks.
    std::istringstream lines(text);
    std::string line;
    for (int n = 0; n < bad && std::getline(lines, line);) ++n;
    bool header = settingTrim(line).rfind('[', 0) == 0;
    return "profile line " + std::to_string(bad) + ": " + (header ? "unclosed section header" : "expected key = value");
}

}  // namespace vt
