/*
 * Turns the steps of a live session, arriving as TouchLog calls, into the lines of a replayable
 * scenario script: run, wait, touch, slide, lift, key, type and a closing expect-picture. Waits
 * are summed in pendingWait_ and written only before the next step, which lets fingerMoved fold a
 * wait and a move into one slide. Lines go straight to the OutputFile, or are kept in held_ when
 * the path is a named pipe, which close opens and fills at the end; close must be called to commit
 * the script.
 */
#include "shell/touch_recording.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/frontends/headless/headless.h"
#include "shell/script_digest.h"

namespace vt {

namespace {

std::string pointText(GridPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

// `bytes` with C-style escapes: \r, \n, \t and \\ by name, and the `named`
// ones; any other byte that is not `plain` as \xNN.
std::string escaped(const std::string& bytes, std::initializer_list<std::pair<unsigned char, const char*>> named,
                    bool (*plain)(unsigned char)) {
    std::string out;
    for (unsigned char c : bytes) {
        // Entries in `named` are checked first, so they win over the built-in escapes and the
        // plain test.
        auto n = std::find_if(named.begin(), named.end(), [c](const auto& e) { return e.first == c; });
        if (n != named.end()) out += n->second;
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else if (c == '\\') out += "\\\\";
        else if (plain(c)) out += char(c);
        else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out;
}

}  // namespace

std::unique_ptr<TouchRecording> TouchRecording::create(const std::string& path,
                                                       const std::vector<std::string>& replayOptions,
                                                       std::string& error) {
    std::unique_ptr<OutputFile> file;
    struct stat st {};
    // Only a FIFO is left unopened; any other path gets its OutputFile now, and a failure there
    // returns nullptr with error set by OutputFile::create.
    bool pipe = ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
    if (!pipe && !(file = OutputFile::create(path, error))) return nullptr;
    std::unique_ptr<TouchRecording> r(new TouchRecording(path, std::move(file)));
    std::string replay = "vtpc --headless";
    // Each option goes through shellWord so the heading's command line can be pasted back into a
    // shell as one line.
    for (const std::string& word : replayOptions) replay += " " + shellWord(word);
    replay += " --script " + shellWord(path);
    r->line("# A session recorded by vtpc --record-touch. It replays headless to the same screens:");
    r->line("#   " + replay);
    r->line("# on a drive C: as it was when the recording began. Steps are timed in virtual");
    r->line("# milliseconds from the prompt after AUTOEXEC.BAT.");
    return r;
}

std::string TouchRecording::shellWord(const std::string& word) {
    // Control bytes force the $'...' form, where a quote becomes \' and '!' also goes out as a hex
    // escape.
    bool control = std::any_of(word.begin(), word.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
    if (control)
        return "$'" + escaped(word, {{'\'', "\\'"}}, [](unsigned char c) { return c >= 0x20 && c != 0x7F && c != '!'; }) +
               "'";
    // A NUL never reaches strchr here, since it counted as a control byte above. pc.ini stays as
    // it is, while an empty word or one starting with = is quoted, and it's becomes 'it'\''s'.
    bool plain = !word.empty() && word[0] != '=' && std::all_of(word.begin(), word.end(), [](unsigned char c) {
        return std::isalnum(c) || std::strchr("+,-./:=@_%", c) || c >= 0x80;
    });
    if (plain) return word;
    std::string out = "'";
    for (char c : word) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

void TouchRecording::line(const std::string& text) {
    if (!file_) {
        held_ += text + "\n";
        return;
    }
    std::fputs(text.c_str(), file_->stream());
    std::fputc('\n', file_->stream());
}

void TouchRecording::flushWait() {
    // A zero wait writes nothing, so steps with no time between them stay adjacent.
    if (pendingWait_ == 0) return;
    line("wait " + std::to_string(pendingWait_ / kMillisecond));
    pendingWait_ = 0;
}

void TouchRecording::command(const std::string& text) {
    flushWait();
    std::string quoted;
    // Double quotes inside the command are doubled: ECHO "hi" becomes run "ECHO ""hi""".
    for (char c : text) quoted += c == '"' ? "\"\"" : std::string(1, c);
    line("run \"" + quoted + "\"");
}

void TouchRecording::wait(Nanos d) {
    pendingWait_ += d;
    total_ += d;
}

void TouchRecording::fingerDown(GridPoint at, int pressure) {
    flushWait();
    // A negative pressure writes none; it is remembered because fingerMoved makes a slide only
    // when both the finger and the move carry none.
    line("touch " + pointText(at) + (pressure >= 0 ? " " + std::to_string(pressure) : ""));
    lastPressure_ = pressure;
}

// A move after a wait, at the sensor's own pressure, is a one-step slide;
// otherwise the finger is put where it went, with its pressure.
void TouchRecording::fingerMoved(GridPoint from, GridPoint to, int pressure) {
    // 250 ms pending, then a pressureless move from 3 4 to 5 4, gives slide 3 4 5 4 250 1 and
    // consumes the wait; otherwise fingerDown writes the wait, then a touch at the new point.
    if (pendingWait_ > 0 && pressure < 0 && lastPressure_ < 0) {
        line("slide " + pointText(from) + " " + pointText(to) + " " + std::to_string(pendingWait_ / kMillisecond) +
             " 1");
        pendingWait_ = 0;
        return;
    }
    fingerDown(to, pressure);
}

void TouchRecording::fingerUp() {
    flushWait();
    line("lift");
}

void TouchRecording::key(const std::string& name) {
    flushWait();
    line("key " + name);
}

std::string TouchRecording::typeArgument(const std::string& bytes) {
    // ESC becomes \e, while a double quote or any byte outside printable ASCII becomes a hex
    // escape.
    return "\"" + escaped(bytes, {{0x1B, "\\e"}}, [](unsigned char c) { return c >= 0x20 && c < 0x7F && c != '"'; }) +
           "\"";
}

void TouchRecording::text(const std::string& bytes) {
    flushWait();
    line("type " + typeArgument(bytes));
}

void TouchRecording::end(const VideoFrame& picture, bool reached) {
    // With no prompt reached only a comment is written, and any pending wait is dropped.
    if (!reached) {
        line("# The shell never came to its prompt: nothing was recorded.");
        return;
    }
    flushWait();
    line("# The picture the session ended with.");
    line("expect-picture sha256=" + pictureSha256(picture));
    constexpr Nanos kDefaultLimit = 600 * kSecond;
    // Warns once the script spans 540 seconds or more, within a minute of the 600-second default;
    // 570 seconds suggests --limit 630.
    if (total_ >= kDefaultLimit - 60 * kSecond)
        line("# Longer than a headless run's default limit: replay with --limit " +
             std::to_string(total_ / kSecond + 60) + ".");
}

std::string TouchRecording::close() {
    if (!file_) {
        // The named pipe now: the wait for its reader is OutputFile's.
        std::string error;
        if (!(file_ = OutputFile::create(path_, error))) return error;
        errno = 0;
        // errno is cleared so the reason reflects this write; the file is still committed, with
        // commit's result ignored, and the write's reason is returned.
        if (std::fwrite(held_.data(), 1, held_.size(), file_->stream()) != held_.size()) {
            std::string why = file_->failure(errno);
            file_->commit();
            return why;
        }
        held_.clear();
    }
    return file_->commit();
}

}  // namespace vt
