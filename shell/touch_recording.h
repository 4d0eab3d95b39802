// --record-touch: a person's session written as a scenario script that
// replays it headless (vtpc --headless --script FILE) to the same screens.
// The front end's LiveRun hands over the steps; this writes them, through an
// OutputFile, so the script takes its name only when it is complete. A
// named pipe given as the file is opened only when the script is complete
// (close), so no reader is needed while the person's session runs.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/frontends/live/touch_log.h"
#include "platform/host/output_file.h"

namespace vt {

class TouchRecording : public TouchLog {
public:
    // Opens FILE for the script; nullptr with the reason in `error`.
    // `replayOptions` (the profile and drives a replay needs, as vtpc's
    // arguments) goes into the script's heading, in the replay's command
    // line.
    static std::unique_ptr<TouchRecording> create(const std::string& path,
                                                  const std::vector<std::string>& replayOptions, std::string& error);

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
    const std::string& path() const { return path_; }

    // The argument of `type` that types `bytes` (quoted, escaped).
    static std::string typeArgument(const std::string& bytes);
    // `word` as a POSIX shell reads it back: as it is when it holds nothing
    // the shell would take for itself, else in single quotes, or as $'...'
    // with escapes when it holds control characters, so that a command line
    // stays one line that can be pasted into a shell.
    static std::string shellWord(const std::string& word);

private:
    TouchRecording(std::string path, std::unique_ptr<OutputFile> file) : path_(std::move(path)), file_(std::move(file)) {}
    void line(const std::string& text);
    void flushWait();

    std::string path_;
    std::unique_ptr<OutputFile> file_;  // none yet for a named pipe
    std::string held_;                  // the script meanwhile
    Nanos pendingWait_ = 0;   // a wait not written yet: a move may make it a slide
    Nanos total_ = 0;         // virtual time the script spans
    int lastPressure_ = -1;   // of the finger as the script leaves it
};

}  // namespace vt
