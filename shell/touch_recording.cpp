#include "shell/touch_recording.h"

#include <cstdio>

#include "platform/frontends/headless/headless.h"
#include "shell/script_digest.h"

namespace vt {

namespace {

std::string pointText(GridPoint p) { return std::to_string(p.x) + " " + std::to_string(p.y); }

}  // namespace

std::unique_ptr<TouchRecording> TouchRecording::create(const std::string& path, const std::string& replayOptions,
                                                       std::string& error) {
    auto file = OutputFile::create(path, error);
    if (!file) return nullptr;
    std::unique_ptr<TouchRecording> r(new TouchRecording(std::move(file)));
    r->line("# A session recorded by vtpc --record-touch. It replays headless to the same screens:");
    r->line("#   vtpc --headless" + std::string(replayOptions.empty() ? "" : " " + replayOptions) + " --script " +
            path);
    r->line("# on a drive C: as it was when the recording began. Steps are timed in virtual");
    r->line("# milliseconds from the prompt after AUTOEXEC.BAT.");
    return r;
}

void TouchRecording::line(const std::string& text) {
    std::fputs(text.c_str(), file_->stream());
    std::fputc('\n', file_->stream());
}

void TouchRecording::flushWait() {
    if (pendingWait_ == 0) return;
    line("wait " + std::to_string(pendingWait_ / kMillisecond));
    pendingWait_ = 0;
}

void TouchRecording::command(const std::string& text) {
    flushWait();
    line("run \"" + text + "\"");
}

void TouchRecording::wait(Nanos d) {
    pendingWait_ += d;
    total_ += d;
}

void TouchRecording::fingerDown(GridPoint at, int pressure) {
    flushWait();
    line("touch " + pointText(at) + (pressure >= 0 ? " " + std::to_string(pressure) : ""));
    lastPressure_ = pressure;
}

// A move after a wait, at the sensor's own pressure, is a one-step slide;
// otherwise the finger is put where it went, with its pressure.
void TouchRecording::fingerMoved(GridPoint from, GridPoint to, int pressure) {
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
    std::string out = "\"";
    for (unsigned char c : bytes) {
        char buf[8];
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case 0x1B: out += "\\e"; break;
        case '\\': out += "\\\\"; break;
        default:
            if (c >= 0x20 && c < 0x7F && c != '"') {
                out += char(c);
            } else {
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            }
        }
    }
    return out + "\"";
}

void TouchRecording::text(const std::string& bytes) {
    flushWait();
    line("type " + typeArgument(bytes));
}

void TouchRecording::end(const VideoFrame& picture, bool reached) {
    if (!reached) {
        line("# The shell never came to its prompt: nothing was recorded.");
        return;
    }
    flushWait();
    line("# The picture the session ended with.");
    line("expect-picture sha256=" + pictureSha256(picture));
    constexpr Nanos kDefaultLimit = 600 * kSecond;
    if (total_ >= kDefaultLimit - 60 * kSecond)
        line("# Longer than a headless run's default limit: replay with --limit " +
             std::to_string(total_ / kSecond + 60) + ".");
}

std::string TouchRecording::close() { return file_->commit(); }

}  // namespace vt
