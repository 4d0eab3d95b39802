#include "platform/host/output_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "platform/host/stop_signals.h"

namespace vt {

namespace {

std::string reason(int err) { return std::strerror(err ? err : EIO); }

// A fresh name beside `path` for the bytes until they are complete.
int openTemporary(const std::string& path, std::string& name) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = path + ".part-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

std::mutex patienceMx;
OutputPatience patience;

// ---- Waiting on a named pipe ------------------------------------------------

constexpr int kLookEveryMs = 10;

// While it lives, the stop signals only note themselves; when it ends, one
// that arrived takes its course as if nothing had waited: an enclosing
// watch has it noted, else it is raised again under the handling it had.
class StopWatch {
public:
    ~StopWatch() {
        int sig = signals_->caught();
        signals_.reset();
        if (sig && !StopSignals::watching()) std::raise(sig);
    }
    bool stopped() const { return signals_->caught() != 0; }

private:
    std::optional<StopSignals> signals_{std::in_place};
};

// One wait: "" while it may go on, else why it gave up.
class Wait {
public:
    std::string why() const {
        if (watch_.stopped()) return "stopped while waiting for a reader";
        std::lock_guard lk(patienceMx);
        return patience ? patience(std::chrono::steady_clock::now() - start_) : "";
    }

private:
    StopWatch watch_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Opens a named pipe for writing once a reader has it open; -1 with errno,
// or with `gaveUp` when the wait ended first.
int openPipe(const std::string& path, std::string& gaveUp) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != ENXIO) return fd;
    Wait wait;
    for (;;) {
        if ((gaveUp = wait.why()) != "") return -1;
        ::poll(nullptr, 0, kLookEveryMs);
        fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || errno != ENXIO) return fd;
    }
}

}  // namespace

void setOutputPatience(OutputPatience p) {
    std::lock_guard lk(patienceMx);
    patience = std::move(p);
}

// A named pipe kept non-blocking: a write that finds it full waits for room
// as long as the wait allows.
struct OutputFile::Pipe {
    int fd;
    std::string gaveUp;

    static ssize_t write(void* cookie, const char* data, size_t size) {
        auto* pipe = static_cast<Pipe*>(cookie);
        size_t done = 0;
        std::optional<Wait> wait;
        while (done < size) {
            ssize_t n = ::write(pipe->fd, data + done, size - done);
            if (n > 0) {
                done += size_t(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) return done ? ssize_t(done) : -1;
            if (!wait) wait.emplace();
            if ((pipe->gaveUp = wait->why()) != "") {
                errno = EPIPE;
                return done ? ssize_t(done) : -1;
            }
            pollfd p{pipe->fd, POLLOUT, 0};
            ::poll(&p, 1, kLookEveryMs);
        }
        return ssize_t(size);
    }
    static int close(void* cookie) { return ::close(static_cast<Pipe*>(cookie)->fd); }
};

OutputFile::OutputFile(std::string path, std::string temporary, std::FILE* stream, std::unique_ptr<Pipe> pipe)
    : path_(std::move(path)), temporary_(std::move(temporary)), stream_(stream), pipe_(std::move(pipe)) {}

std::unique_ptr<OutputFile> OutputFile::create(const std::string& path, std::string& error) {
    if (path.empty()) {
        error = "no file name";
        return nullptr;
    }
    struct stat st{};
    bool inPlace = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    if (inPlace && S_ISDIR(st.st_mode)) {
        error = reason(EISDIR);
        return nullptr;
    }
    if (inPlace && S_ISFIFO(st.st_mode)) {
        std::string gaveUp;
        int fd = openPipe(path, gaveUp);
        if (fd < 0) {
            error = gaveUp.empty() ? reason(errno) : gaveUp;
            return nullptr;
        }
        auto pipe = std::make_unique<Pipe>(Pipe{fd, ""});
        std::FILE* stream = ::fopencookie(pipe.get(), "wb", {nullptr, &Pipe::write, nullptr, &Pipe::close});
        if (!stream) {
            error = reason(errno);
            ::close(fd);
            return nullptr;
        }
        return std::unique_ptr<OutputFile>(new OutputFile(path, "", stream, std::move(pipe)));
    }
    // A symbolic link to a file keeps pointing at it: the new file replaces
    // what the link names, not the link.
    std::string target = path;
    if (!inPlace) {
        struct stat lst{};
        if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
            if (char* resolved = ::realpath(path.c_str(), nullptr)) {
                target = resolved;
                std::free(resolved);
            }
        }
    }
    std::string temporary;
    int fd = inPlace ? ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC) : openTemporary(target, temporary);
    if (fd < 0) {
        error = reason(errno);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(fd, "wb");
    if (!stream) {
        error = reason(errno);
        ::close(fd);
        if (!temporary.empty()) ::unlink(temporary.c_str());
        return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(target, temporary, stream, nullptr));
}

std::string OutputFile::failure(int err) const {
    if (pipe_ && !pipe_->gaveUp.empty()) return pipe_->gaveUp;
    return reason(err);
}

OutputFile::~OutputFile() {
    if (!committed_) discard();
}

void OutputFile::discard() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

std::string OutputFile::commit() {
    if (committed_) return result_;
    committed_ = true;
    // Buffered bytes reach the file only now: a full disk shows up here or
    // at the close, never later.
    int err = 0;
    if (std::fflush(stream_) != 0 || std::ferror(stream_)) err = errno ? errno : EIO;
    if (std::fclose(stream_) != 0 && !err) err = errno ? errno : EIO;
    stream_ = nullptr;
    if (!err && !temporary_.empty() && ::rename(temporary_.c_str(), path_.c_str()) != 0) err = errno;
    if (err) {
        if (!temporary_.empty()) ::unlink(temporary_.c_str());
        result_ = failure(err);
    }
    return result_;
}

std::string writeOutputFile(const std::string& path, const std::string& bytes) {
    std::string error;
    auto file = OutputFile::create(path, error);
    if (!file) return error;
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file->stream()) != bytes.size())
        return file->failure(errno);  // the temporary file goes with `file`
    return file->commit();
}

}  // namespace vt
