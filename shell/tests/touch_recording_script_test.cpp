// The script --record-touch writes, apart from any window: its heading
// names a replay command that a shell reads back word for word whatever the
// paths hold, a named pipe given as the file waits for no reader until the
// script is complete, and a session the shell ends replays to its end.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "platform/frontends/live/live_run.h"
#include "platform/host/output_file.h"
#include "shell/kit.h"
#include "shell/script_parser.h"
#include "shell/script_runner.h"
#include "shell/touch_recording.h"
#include "tests/support/temp_drive.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The words bash makes of `commandLine`.
std::vector<std::string> bashWords(const std::string& commandLine) {
    int out[2];
    if (::pipe(out) != 0) return {};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        std::string script = "set -- " + commandLine + "; printf '%s\\0' \"$@\"";
        ::execlp("bash", "bash", "-c", script.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    std::string bytes;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) bytes.append(buf, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    std::vector<std::string> words;
    for (size_t at = 0, end; (end = bytes.find('\0', at)) != std::string::npos; at = end + 1)
        words.push_back(bytes.substr(at, end - at));
    return words;
}

TEST(RecordingHeading, TheReplayCommandIsOneLineAShellReadsBackWordForWord) {
    testing::TempDrive dir{"vtheading"};
    const std::string awkward[] = {
        "plain",    "two words", "it's",       "say \"hi\"", "back\\slash", "$HOME",      "`date`",
        "a;b|c&d",  "new\nline", "tab\there",  "cr\rhere",   "bell\x07",    "del\x7F",    "bang!\nx",
        "quote'\n", "é and ü",   "#not-a-comment", "=start",  "*?[x]",       "~user",      "(x)",
    };
    for (const std::string& word : awkward) {
        const std::string path = (dir.path() / (word + ".vts")).string();
        const std::vector<std::string> options = {"--config", word + ".ini", "--drive", "C=/pc/" + word + ":ro"};
        std::string error;
        auto recording = TouchRecording::create(path, options, error);
        ASSERT_TRUE(recording) << error;
        ASSERT_EQ(recording->close(), "");
        const std::string script = readAll(path);

        // Four comment lines, nothing else, and no control character in them.
        std::istringstream lines(script);
        std::string line;
        std::vector<std::string> heading;
        while (std::getline(lines, line)) heading.push_back(line);
        ASSERT_EQ(heading.size(), 4u) << script;
        for (const std::string& l : heading) {
            EXPECT_EQ(l[0], '#') << l;
            for (unsigned char c : l) EXPECT_TRUE(c >= 0x20 && c != 0x7F) << "a control character in: " << l;
        }
        ParsedScript parsed = parseScript(script);
        EXPECT_FALSE(parsed.error) << script;
        EXPECT_TRUE(parsed.steps.empty()) << script;

        // The replay command, pasted into a shell.
        const std::string prefix = "#   ";
        ASSERT_EQ(heading[1].substr(0, prefix.size()), prefix);
        const std::vector<std::string> expected = {"vtpc", "--headless", options[0], options[1], options[2], options[3],
                                                   "--script", path};
        EXPECT_EQ(bashWords(heading[1].substr(prefix.size())), expected) << heading[1];
        fs::remove(path);
    }
}

// The command the session started with, quotes and all, is the replay's.
TEST(RecordingHeading, TheFirstCommandReplaysAsGiven) {
    testing::TempDrive dir{"vtcommand"};
    const fs::path path = dir.path() / "session.vts";
    std::string error;
    auto recording = TouchRecording::create(path.string(), {}, error);
    ASSERT_TRUE(recording) << error;
    const std::string command = "C:\\TOUCH\\VTSHOW -c\"Acme Kiosks\" -b220,5,1";
    recording->command(command);
    ASSERT_EQ(recording->close(), "");
    ParsedScript parsed = parseScript(readAll(path));
    ASSERT_FALSE(parsed.error) << parsed.error->message;
    ASSERT_EQ(parsed.steps.size(), 1u);
    EXPECT_EQ(parsed.steps[0].verb, "run");
    EXPECT_EQ(parsed.steps[0].args, std::vector<std::string>{command});
}

// The recording opens a named pipe only once the script is complete: the
// session runs meanwhile without a reader, and the reader then gets all of
// it.
TEST(RecordingToAPipe, WaitsForItsReaderOnlyWhenTheScriptIsComplete) {
    testing::TempDrive dir{"vtfifo"};
    const fs::path fifo = dir.path() / "session.vts";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Should the recording wait for a reader at once, it gives up rather
    // than hang the test, and fails it.
    setOutputPatience([](std::chrono::nanoseconds waited) {
        return waited > std::chrono::seconds(30) ? "no reader" : "";
    });
    std::string error;
    auto recording = TouchRecording::create(fifo.string(), {}, error);
    ASSERT_TRUE(recording) << error;
    recording->key("Esc");
    std::string got;
    std::thread reader([&] { got = readAll(fifo); });
    EXPECT_EQ(recording->close(), "");
    reader.join();
    setOutputPatience({});
    EXPECT_EQ(got.rfind("# A session recorded by vtpc --record-touch.", 0), 0u) << got;
    EXPECT_NE(got.find("\nkey Esc\n"), std::string::npos) << got;
}

// A session ended by EXIT: the keys that end it are the recording's last
// input, and the script waits for them to land before it checks the
// picture, as every recording waits after its last step.
TEST(RecordingASessionTheShellEnds, WaitsForTheLastKeysBeforeThePicture) {
    testing::TempDrive liveDrive{"vtexit"}, replayDrive{"vtexitreplay"};
    auto kit = [](const testing::TempDrive& drive) {
        SessionOptions o;
        o.shell = kitShell();
        o.profile.module<DriveSettings>().mounts = {drive.mount('C')};
        o.timeLimit = 60 * kSecond;
        return o;
    };
    const fs::path path = liveDrive.path().parent_path() / (liveDrive.path().filename().string() + ".vts");
    std::string error;
    auto recording = TouchRecording::create(path.string(), {}, error);
    ASSERT_TRUE(recording) << error;
    {
        Session session(kit(liveDrive));
        ASSERT_EQ(session.boot(), "");
        LiveOptions options;
        options.log = recording.get();
        LiveRun live(session, options);
        // The prompt, then the keys typed there; the turns run the machine
        // (fast) until the shell has ended.
        auto turnsUntil = [&](auto done) {
            for (int i = 0; i < 100000 && !done(); ++i)
                if (live.turn().finished) break;
        };
        turnsUntil([&] { return session.pc().machine().now() > 2 * kSecond; });
        live.typeText("EXIT\r");
        turnsUntil([&] { return session.finished(); });
        ASSERT_TRUE(session.finished()) << "EXIT did not end the shell";
        live.finish();
    }
    ASSERT_EQ(recording->close(), "");
    const std::string script = readAll(path);
    fs::remove(path);
    ParsedScript parsed = parseScript(script);
    ASSERT_FALSE(parsed.error) << parsed.error->message << "\n" << script;
    ASSERT_GE(parsed.steps.size(), 3u) << script;
    EXPECT_EQ(parsed.steps[parsed.steps.size() - 2].verb, "wait") << script;

    Session replay(kit(replayDrive));
    ASSERT_EQ(replay.boot(), "");
    std::ostringstream out, err;
    EXPECT_EQ(runScript(replay, parsed, out, err), 0) << err.str() << "\n" << script;
}

}  // namespace
}  // namespace vt
