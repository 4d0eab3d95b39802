// --record-touch: a person's session written as a scenario script that
// replays it headless (vtpc --headless --script FILE) to the same screens.
// The front end's LiveRun hands over the steps; this writes them, through an
// OutputFile, so the script takes its name only when it is complete.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/frontends/live/touch_log.h"
#include "platform/host/output_file.h"

namespace vt {

class TouchRecording : public TouchLog {
public:
    // Opens FILE for the script; nullptr with the reason in `error`.
    // `replayOptions` (the profile and drives a replay needs, as vtpc's
    // options) goes into the script's heading.
    static std::unique_ptr<TouchRecording> create(const std::string& path, const std::string& replayOptions,
                                                  std::string& error);

    void command(const std::string& line) override;
    void wait(Nanos d) override;
    void fingerDown(GridPoint at, int pressure) override;
    void fingerMoved(GridPoint from, GridPoint to, int pressure) override;
    void fingerUp() override;
    void key(const std::string& name) override;
    void text(const std::string& bytes) override;
    void end(const VideoFrame& picture, bool reached) override;

    // Writes what is left and gives the script its name: "" or why not.
    std::string close();
    const std::string& path() const { return file_->path(); }

    // The argument of `type` that types `bytes` (quoted, escaped).
    static std::string typeArgument(const std::string& bytes);

private:
    explicit TouchRecording(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}
    void line(const std::string& text);
    void flushWait();

    std::unique_ptr<OutputFile> file_;
    Nanos pendingWait_ = 0;   // a wait not written yet: a move may make it a slide
    Nanos total_ = 0;         // virtual time the script spans
    int lastPressure_ = -1;   // of the finger as the script leaves it
};

}  // namespace vt
