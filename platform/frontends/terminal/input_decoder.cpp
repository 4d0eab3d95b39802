#include "platform/frontends/terminal/input_decoder.h"

#include <algorithm>
#include <optional>

#include "platform/frontends/terminal/cp437.h"
#include "platform/frontends/terminal/key_sequences.h"

namespace vt {
namespace {

constexpr char kEsc = 0x1B;
// A control sequence longer than this is garbage, not something to wait for.
constexpr size_t kMaxSequence = 32;

// "12;5" -> {12, 5}; an empty field is 0.
std::vector<int> splitParams(std::string_view text) {
    std::vector<int> params{0};
    for (char c : text) {
        if (c == ';')
            params.push_back(0);
        else if (c >= '0' && c <= '9')
            params.back() = std::min(params.back() * 10 + (c - '0'), 100000);
    }
    return params;
}

// The length of the UTF-8 sequence a lead byte starts, 0 for a byte that
// cannot start one.
size_t utf8Length(unsigned char lead) {
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    if (lead >= 0xE0 && lead <= 0xEF) return 3;
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    return 0;
}

}  // namespace

// Decodes one event at the start of the input. Each step returns how many
// bytes it used, or nullopt when the input ends before the event does.
class InputDecoder::Parser {
public:
    Parser(InputDecoder& decoder, std::vector<TerminalEvent>& out) : d_(decoder), out_(out) {}

    std::optional<size_t> step(std::string_view in) {
        unsigned char b = static_cast<unsigned char>(in[0]);
        if (b == kEsc) return escape(in);
        if (b < 0x20 || b == 0x7F) return control(b);
        if (b < 0x80) {
            text(char(b));
            return 1;
        }
        return utf8(in);
    }

private:
    void key(std::string name) { out_.push_back(KeyPress{std::move(name)}); }

    void text(char cp437) {
        if (!out_.empty())
            if (auto* typed = std::get_if<TypedText>(&out_.back())) {
                typed->bytes += cp437;
                return;
            }
        out_.push_back(TypedText{std::string(1, cp437)});
    }

    size_t control(unsigned char b) {
        switch (b) {
            case '\r': case '\n': key("Enter"); break;
            case '\t': key("Tab"); break;
            case 0x08: case 0x7F: key("Backspace"); break;
            case 0x00: key("Ctrl+Space"); break;
            case static_cast<unsigned char>(kLeaveKeyByte): out_.push_back(LeaveRequest{}); break;
            default:
                if (b <= 0x1A)
                    key(std::string("Ctrl+") + char('A' + b - 1));
                else
                    text(char(b));  // Ctrl+\, Ctrl+^, Ctrl+_ have no key name: their codes go as typed
        }
        return 1;
    }

    std::optional<size_t> utf8(std::string_view in) {
        size_t length = utf8Length(static_cast<unsigned char>(in[0]));
        if (length == 0) return 1;  // not UTF-8: dropped
        char32_t cp = static_cast<unsigned char>(in[0]) & (0x7F >> length);
        for (size_t i = 1; i < length; ++i) {
            if (i >= in.size()) return std::nullopt;
            unsigned char c = static_cast<unsigned char>(in[i]);
            if ((c & 0xC0) != 0x80) return i;  // broken sequence: drop what came so far
            cp = (cp << 6) | (c & 0x3F);
        }
        if (auto byte = unicodeToCp437(cp)) text(char(*byte));
        return length;
    }

    std::optional<size_t> escape(std::string_view in) {
        if (in.size() < 2) return std::nullopt;
        switch (in[1]) {
            case '[': return csi(in);
            case 'O':
                if (in.size() < 3) return std::nullopt;
                if (auto name = ss3KeyName(in[2])) key(*name);
                return 3;
            default:
                if (auto name = altKeyName(in[1])) {
                    key(*name);
                    return 2;
                }
                key("Esc");  // the next byte stands on its own
                return 1;
        }
    }

    std::optional<size_t> csi(std::string_view in) {
        if (in.size() < 3) return std::nullopt;
        if (in[2] == '[') {  // Linux console F1-F5: ESC [ [ A..E
            if (in.size() < 4) return std::nullopt;
            if (auto name = linuxConsoleKeyName(in[3])) key(*name);
            return 4;
        }
        if (in[2] == 'M') return x10Mouse(in);
        // Parameter bytes 30h-3Fh, intermediates 20h-2Fh, one final 40h-7Eh.
        size_t end = 2;
        while (end < in.size() && in[end] >= 0x20 && in[end] <= 0x3F) ++end;
        if (end == in.size()) return in.size() > kMaxSequence ? std::optional<size_t>(in.size()) : std::nullopt;
        char final = in[end];
        if (final < 0x40 || final > 0x7E) return end;  // malformed: dropped
        std::string_view body = in.substr(2, end - 2);
        if (!body.empty() && body[0] == '<') {
            if (final == 'M' || final == 'm') sgrMouse(splitParams(body.substr(1)), final == 'm');
        } else if (body.empty() || (body[0] >= '0' && body[0] <= ';')) {
            if (auto name = csiKeyName(splitParams(body), final)) key(*name);
        }  // other private sequences are terminal replies: ignored
        return end + 1;
    }

    // xterm's SGR report "CSI < b ; x ; y M" (press, drag) or "... m" (release).
    void sgrMouse(const std::vector<int>& p, bool released) {
        if (p.size() < 3) return;
        mouse(p[0], p[1], p[2], released);
    }

    // The legacy report "CSI M b x y", each value plus 32 in one byte.
    std::optional<size_t> x10Mouse(std::string_view in) {
        if (in.size() < 6) return std::nullopt;
        auto value = [&](size_t i) { return int(static_cast<unsigned char>(in[i])) - 32; };
        int button = value(3);
        mouse(button, value(4), value(5), (button & 3) == 3 && !(button & 32));
        return 6;
    }

    // The left button is the finger; other buttons and the wheel are not.
    void mouse(int button, int col, int row, bool released) {
        const bool motion = (button & 32) != 0;
        if (button & 64) return;  // wheel
        if (released) {
            if (d_.fingerDown_) finger(FingerEvent::Kind::Up, col, row);
            d_.fingerDown_ = false;
        } else if (motion) {
            if (d_.fingerDown_) finger(FingerEvent::Kind::Move, col, row);
        } else if ((button & 3) == 0 && col >= 1 && col <= d_.screenCols_ && row >= 1 && row <= d_.screenRows_) {
            d_.fingerDown_ = true;
            finger(FingerEvent::Kind::Down, col, row);
        }
    }

    // Cell (1-based) to the glass: the centre of the cell over the screen size.
    void finger(FingerEvent::Kind kind, int col, int row) {
        col = std::clamp(col, 1, d_.screenCols_);
        row = std::clamp(row, 1, d_.screenRows_);
        out_.push_back(FingerEvent{kind, (col - 0.5) / d_.screenCols_, (row - 0.5) / d_.screenRows_});
    }

    InputDecoder& d_;
    std::vector<TerminalEvent>& out_;
};

void InputDecoder::setScreenSize(int cols, int rows) {
    screenCols_ = std::max(cols, 1);
    screenRows_ = std::max(rows, 1);
}

void InputDecoder::decodePending(std::vector<TerminalEvent>& out) {
    Parser parser(*this, out);
    size_t pos = 0;
    while (pos < pending_.size()) {
        auto used = parser.step(std::string_view(pending_).substr(pos));
        if (!used) break;
        pos += *used;
    }
    pending_.erase(0, pos);
}

std::vector<TerminalEvent> InputDecoder::feed(std::string_view bytes) {
    std::vector<TerminalEvent> out;
    pending_ += bytes;
    decodePending(out);
    return out;
}

std::vector<TerminalEvent> InputDecoder::timeout() {
    std::vector<TerminalEvent> out;
    while (!pending_.empty()) {
        if (pending_[0] != kEsc) {
            pending_.clear();  // a character cut off for good
            break;
        }
        // Nothing completed the sequence in time: the user pressed Esc, and
        // whatever came with it was typed on its own.
        out.push_back(KeyPress{"Esc"});
        pending_.erase(0, 1);
        decodePending(out);
    }
    return out;
}

}  // namespace vt
