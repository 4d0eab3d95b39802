// A host file that vtpc writes (a screenshot, a WAV file, a dumped screen):
// the bytes go to a temporary file beside the final name, which takes its
// place only once every write, the last flush and the close have worked, so
// a failure never leaves a partial file under the final name. A target that
// exists and is not a regular file (a device such as /dev/full, a pipe) is
// written in place, and its errors are reported all the same.
//
// A named pipe waits for a reader to open it and to take what is written,
// but never past what the patience allows (see setOutputPatience), and a
// host stop (SIGINT, SIGTERM, SIGHUP) ends the wait and then takes its
// course as if nothing had waited.
#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace vt {

// Asked every few milliseconds while an output waits on a named pipe, with
// how long this wait has lasted: "" waits on, anything else is why the
// output gives up (it becomes the output's error). Without one an output
// waits until a reader comes or a host stop.
using OutputPatience = std::function<std::string(std::chrono::nanoseconds waited)>;
void setOutputPatience(OutputPatience patience);

class OutputFile {
public:
    // Opens for writing; nullptr with the reason in `error`.
    static std::unique_ptr<OutputFile> create(const std::string& path, std::string& error);
    // Not committed: the temporary file is removed, the final name untouched.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    std::FILE* stream() { return stream_; }
    const std::string& path() const { return path_; }
    // Flushes and closes the stream and moves the file to its final name;
    // "" or why it failed (then nothing is left under the final name that
    // was not there before). Later calls return the first result.
    std::string commit();

    // Why writing failed, given the errno a write left: the reason the
    // output gave up waiting, if it did, else the errno's.
    std::string failure(int err) const;

    struct Pipe;

private:
    OutputFile(std::string path, std::string temporary, std::FILE* stream, std::unique_ptr<Pipe> pipe);
    void discard();

    std::string path_;
    std::string temporary_;  // empty when written in place
    std::FILE* stream_;
    std::unique_ptr<Pipe> pipe_;  // a named pipe written without blocking
    bool committed_ = false;
    std::string result_;
};

// Writes `bytes` whole to `path` through an OutputFile; "" or why not.
std::string writeOutputFile(const std::string& path, const std::string& bytes);

}  // namespace vt
