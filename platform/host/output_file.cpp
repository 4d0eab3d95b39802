#include "platform/host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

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

}  // namespace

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
    return std::unique_ptr<OutputFile>(new OutputFile(target, temporary, stream));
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
        result_ = reason(err);
    }
    return result_;
}

std::string writeOutputFile(const std::string& path, const std::string& bytes) {
    std::string error;
    auto file = OutputFile::create(path, error);
    if (!file) return error;
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file->stream()) != bytes.size())
        return reason(errno);  // the temporary file goes with `file`
    return file->commit();
}

}  // namespace vt
