// The token file: a token kept there is read back, a missing or empty file
// gets a fresh one in a file nobody else may read, and a file another user
// could read, a link, something that is no regular file or a file holding
// no token is refused without a token being taken from it.
#include "platform/frontends/web/token_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>

#include "tests/support/temp_drive.h"

namespace vt {
namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& p, const std::string& text, mode_t mode) {
    testing::writeHostFile(p, std::vector<uint8_t>(text.begin(), text.end()));
    ::chmod(p.c_str(), mode);
}

mode_t modeOf(const fs::path& p) {
    struct stat st {};
    ::lstat(p.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(TokenFile, KeepsATokenOrMakesOneAndRefusesWhatIsNotSafe) {
    const std::string kept = "kiosk-Lobby_1.token~";
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;  // what lies at the path
        const char* token;  // the token read, "" for a fresh one, nullptr when refused
        const char* error;  // what the refusal says
    } cases[] = {
        {"missing", [](const fs::path&) {}, "", nullptr},
        {"empty", [](const fs::path& p) { writeFile(p, "", 0600); }, "", nullptr},
        {"blank lines", [](const fs::path& p) { writeFile(p, "\n \n", 0600); }, "", nullptr},
        {"kept", [&](const fs::path& p) { writeFile(p, kept + "\n", 0600); }, kept.c_str(), nullptr},
        {"kept, read-only, blanks around",
         [&](const fs::path& p) { writeFile(p, "  " + kept + "\r\n\n", 0400); }, kept.c_str(), nullptr},
        {"readable by the group", [&](const fs::path& p) { writeFile(p, kept, 0640); }, nullptr,
         "may be read or written by others (mode 0640): make it 0600"},
        {"writable by others", [&](const fs::path& p) { writeFile(p, kept, 0602); }, nullptr, "(mode 0602)"},
        {"a link to a kept token",
         [&](const fs::path& p) {
             writeFile(p.string() + ".real", kept, 0600);
             fs::create_symlink(p.string() + ".real", p);
         },
         nullptr, "is a symbolic link: name the file itself"},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, nullptr, "is not a regular file"},
        {"a named pipe", [](const fs::path& p) { ::mkfifo(p.c_str(), 0600); }, nullptr, "is not a regular file"},
        {"too short", [](const fs::path& p) { writeFile(p, "secret\n", 0600); }, nullptr, "holds no token"},
        {"two words", [](const fs::path& p) { writeFile(p, "kiosk token 1234567890", 0600); }, nullptr,
         "holds no token"},
        {"two lines", [&](const fs::path& p) { writeFile(p, kept + "\n" + kept + "\n", 0600); }, nullptr,
         "holds no token"},
        {"a URL's escapes", [](const fs::path& p) { writeFile(p, "kiosk%20token%201234", 0600); }, nullptr,
         "holds no token"},
        {"too long", [](const fs::path& p) { writeFile(p, std::string(257, 'a'), 0600); }, nullptr,
         "holds no token"},
        {"far too long", [](const fs::path& p) { writeFile(p, std::string(100000, 'a'), 0600); }, nullptr,
         "holds no token"},
        {"in a directory that is not there", [](const fs::path&) {}, nullptr, "No such file or directory"},
    };
    // A fresh token's file is 0600 whatever the umask says.
    mode_t umaskWas = ::umask(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDrive dir{"vttoken"};
        fs::path path = dir.path() / (std::string(c.name) == "in a directory that is not there" ? "none/token" : "token");
        c.make(path);
        std::string error;
        auto token = tokenFromFile(path.string(), error);
        if (!c.token) {
            EXPECT_FALSE(token) << *token;
            EXPECT_NE(error.find("token file " + path.string()), std::string::npos) << error;
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(token) << error;
        if (*c.token) {
            EXPECT_EQ(*token, c.token);
            continue;
        }
        EXPECT_EQ(token->size(), 32u) << *token;
        EXPECT_TRUE(isFileToken(*token));
        EXPECT_EQ(testing::readHostFile(path), *token + "\n");
        EXPECT_EQ(modeOf(path), 0600u);
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
            << "no temporary file is left beside it";
        // The next start reads the same token back.
        auto again = tokenFromFile(path.string(), error);
        EXPECT_EQ(again, token) << error;
    }
    ::umask(umaskWas);
}

}  // namespace
}  // namespace vt
