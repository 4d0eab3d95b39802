/*
 * Builds the prompt text from a PROMPT format in one pass: ordinary characters are copied, and
 * each $ code is replaced by a fixed string or by one of the facts the caller gathered.
 */
#include "shell/prompt_text.h"

#include <cctype>

namespace vt {

std::string expandPrompt(const std::string& format, const PromptFacts& facts) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '$') {
            out += format[i];
            continue;
        }
        // A $ as the last character is dropped and ends the prompt, so "A$" gives "A".
        if (++i == format.size()) break;
        switch (std::toupper(static_cast<unsigned char>(format[i]))) {
            case 'P': out += facts.directory; break;
            case 'N': out += facts.drive; break;
            case 'G': out += '>'; break;
            case 'L': out += '<'; break;
            case 'B': out += '|'; break;
            case 'Q': out += '='; break;
            case '$': out += '$'; break;
            case '_': out += "\r\n"; break;
            case 'E': out += '\x1B'; break;
            case 'H': out += "\b \b"; break;
            case 'D': out += facts.date; break;
            case 'T': out += facts.time; break;
            case 'V': out += facts.version; break;
            // An unknown code such as $X uses up its letter and adds nothing.
            default: break;
        }
    }
    return out;
}

}  // namespace vt
