#include "platform/host/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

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

}  // namespace
}  // namespace vt
