/*
 * Runs scenario scripts against a booted kit session and checks the snap step. The PNG it writes
 * must match the session's current frame pixel for pixel. A path whose directory does not exist
 * must fail the script with an error naming the line and the path, and the steps after it must
 * never run.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "platform/frontends/headless/headless.h"
#include "platform/host/png_file.h"
#include "shell/script_runner.h"
#include "shell/tests/session_fixture.h"

namespace vt::testing {
namespace {

class ScriptSnapTest : public SessionTest {
protected:
    int runText(const std::string& text) {
        // Both streams are emptied so that each run's error text stands alone.
        out.str("");
        err.str("");
        return runScript(*session, parseScript(text), out, err);
    }
    std::ostringstream out, err;
};

TEST_F(ScriptSnapTest, SnapWritesThePictureOnTheScreenAsAPng) {
    boot();
    auto path = drive / "shot.png";
    ASSERT_EQ(runText("exec \"ECHO on the picture\"\nsnap \"" + path.string() + "\"\n"), 0) << err.str();

    VideoFrame shown;
    session->frame(shown);
    std::string error;
    auto saved = readPng(path.string(), error);
    ASSERT_TRUE(saved) << error;
    ASSERT_GT(shown.width, 0);
    EXPECT_EQ(saved->width, shown.width);
    EXPECT_EQ(saved->height, shown.height);
    EXPECT_EQ(saved->pixels, shown.pixels);
}

TEST_F(ScriptSnapTest, AnUnwritablePathFailsTheStepNamingIt) {
    boot();
    // The "missing" directory is never created, so the write fails.
    auto path = drive / "missing" / "shot.png";
    EXPECT_EQ(runText("snap \"" + path.string() + "\"\nexec \"ECHO never reached\"\n"), kExitExpectationFailed);
    EXPECT_NE(err.str().find("line 1: snap: cannot write " + path.string() + ": "), std::string::npos) << err.str();
    EXPECT_FALSE(screenHas("never reached"));
}

}  // namespace
}  // namespace vt::testing
