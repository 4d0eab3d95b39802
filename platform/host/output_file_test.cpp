#include "platform/host/output_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/host/wav_file.h"
#include "tests/support/temp_drive.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

size_t entriesIn(const fs::path& dir) { return size_t(std::distance(fs::directory_iterator(dir), {})); }

// Files may grow to `bytes` only while it lives (writes past it fail with
// EFBIG instead of ending the process): a full disk without a full disk.
struct FileSizeLimit {
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved);
        previous = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
    }
    rlimit saved{};
    void (*previous)(int) = nullptr;
};

TEST(OutputFile, TheFileTakesItsNameOnlyWhenComplete) {
    testing::TempDrive dir("out");
    fs::path target = dir.path() / "a.txt";
    std::string error;
    auto file = OutputFile::create(target.string(), error);
    ASSERT_TRUE(file) << error;
    std::fputs("hello", file->stream());
    EXPECT_FALSE(fs::exists(target));  // still under its temporary name
    EXPECT_EQ(file->commit(), "");
    EXPECT_EQ(contents(target), "hello");
    EXPECT_EQ(entriesIn(dir.path()), 1u);

    // One that is given up leaves the old file as it was and nothing else.
    file = OutputFile::create(target.string(), error);
    ASSERT_TRUE(file);
    std::fputs("replaced", file->stream());
    file.reset();
    EXPECT_EQ(contents(target), "hello");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(OutputFile, AFailedWriteLeavesNothingUnderTheNameAndKeepsTheOldFile) {
    testing::TempDrive dir("out");
    fs::path fresh = dir.path() / "fresh.txt", old = dir.path() / "old.txt";
    ASSERT_EQ(writeOutputFile(old.string(), "before"), "");
    {
        FileSizeLimit limit(1000);
        // Small enough to sit in the stream's buffer until the last flush.
        std::string bytes(3000, 'x');
        EXPECT_NE(writeOutputFile(fresh.string(), bytes), "");
        EXPECT_NE(writeOutputFile(old.string(), bytes), "");
    }
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(contents(old), "before");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(OutputFile, ADeviceIsWrittenInPlaceAndItsCloseErrorsAreReported) {
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this host";
    EXPECT_NE(writeOutputFile("/dev/full", "x"), "");
    std::string error;
    auto wav = WavFileSink::create("/dev/full", error);
    ASSERT_TRUE(wav) << error;
    const int16_t frames[] = {1, 2, 3, 4};
    wav->play(frames);
    EXPECT_NE(wav->close(), "");
    EXPECT_TRUE(fs::is_character_file("/dev/full"));  // written to, never replaced or removed
    EXPECT_EQ(writeOutputFile("/dev/null", "x"), "");
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST(OutputFile, ALinkKeepsPointingAtTheFileItNames) {
    testing::TempDrive dir("out");
    ASSERT_EQ(writeOutputFile((dir.path() / "real.txt").string(), "old"), "");
    fs::create_symlink("real.txt", dir.path() / "link.txt");
    EXPECT_EQ(writeOutputFile((dir.path() / "link.txt").string(), "new"), "");
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.txt"));
    EXPECT_EQ(contents(dir.path() / "real.txt"), "new");
}

TEST(OutputFile, AWavFileThatCannotBeCompletedIsReportedAndRemoved) {
    testing::TempDrive dir("out");
    fs::path target = dir.path() / "a.wav";
    std::string error;
    auto wav = WavFileSink::create(target.string(), error);
    ASSERT_TRUE(wav) << error;
    std::vector<int16_t> frames(4000, 7);
    {
        FileSizeLimit limit(2000);
        wav->play(frames);
        EXPECT_NE(wav->close(), "");
    }
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(entriesIn(dir.path()), 0u);
}

// A named pipe: the output waits for a reader to open it and to take the
// bytes, as long as the patience allows; a reader that comes gets them all.
TEST(OutputFile, ANamedPipeWaitsForItsReaderOnlyAsLongAsThePatienceAllows) {
    testing::TempDrive dir("out");
    fs::path pipe = dir.path() / "pipe";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    int asked = 0;
    setOutputPatience([&](std::chrono::nanoseconds waited) -> std::string {
        ++asked;
        return waited >= std::chrono::milliseconds(30) ? "out of patience" : "";
    });
    EXPECT_EQ(writeOutputFile(pipe.string(), "nobody reads"), "out of patience") << "no reader opens it";
    EXPECT_GT(asked, 1);

    // A reader that opens the pipe and never reads: the pipe fills up.
    int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(writeOutputFile(pipe.string(), std::string(1 << 20, 'x')), "out of patience") << "nobody takes it";
    ::close(reader);

    setOutputPatience({});
    std::string got;
    std::thread readsIt([&] {
        std::ifstream in(pipe, std::ios::binary);
        got.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    const std::string bytes(1 << 20, 'y');
    EXPECT_EQ(writeOutputFile(pipe.string(), bytes), "");
    readsIt.join();
    EXPECT_EQ(got, bytes);
}

}  // namespace
}  // namespace vt
