#include "shell/pipeline.h"

#include <gtest/gtest.h>

namespace vt {
namespace {

using Commands = std::vector<std::string>;

TEST(Pipeline, SplitsPipesAndTakesOutRedirections) {
    struct Case {
        const char* line;
        Commands commands;
        std::optional<std::string> input;
        std::optional<std::string> output;
        bool append = false;
    } cases[] = {
        {"DIR", {"DIR"}, {}, {}},
        {"SORT < FRUIT.TXT", {"SORT "}, "FRUIT.TXT", {}},
        {"SORT<FRUIT.TXT>OUT.TXT", {"SORT"}, "FRUIT.TXT", "OUT.TXT"},
        {"ECHO hello > C:\\LOG.TXT", {"ECHO hello "}, {}, "C:\\LOG.TXT"},
        {"ECHO more>>LOG.TXT", {"ECHO more"}, {}, "LOG.TXT", true},
        {"TYPE A | FIND \"x\" | SORT", {"TYPE A ", " FIND \"x\" ", " SORT"}, {}, {}},
        // Anywhere on the line: the input feeds the first command, the output
        // takes the last one's; a later one of a kind wins.
        {"FIND \"x\" | SORT < IN.TXT > OUT.TXT", {"FIND \"x\" ", " SORT  "}, "IN.TXT", "OUT.TXT"},
        {"PROG > A.TXT > B.TXT", {"PROG  "}, {}, "B.TXT"},
        // The blank or separator ending a name stays in the command.
        {"PROG >OUT.TXT /X", {"PROG  /X"}, {}, "OUT.TXT"},
        {"PROG > NUL: ARG", {"PROG  ARG"}, {}, "NUL"},
        // Quoted text is taken as it stands.
        {"FIND \"a|b>c\" < IN", {"FIND \"a|b>c\" "}, "IN", {}},
        {"ECHO \"unclosed | SORT", {"ECHO \"unclosed ", " SORT"}, {}, {}},
    };
    for (auto& c : cases) {
        auto p = parsePipeline(c.line);
        ASSERT_TRUE(p) << c.line;
        EXPECT_EQ(p->commands, c.commands) << c.line;
        EXPECT_EQ(p->input, c.input) << c.line;
        EXPECT_EQ(p->output ? std::optional<std::string>(p->output->file) : std::nullopt, c.output) << c.line;
        EXPECT_EQ(p->output && p->output->append, c.append) << c.line;
        EXPECT_EQ(p->redirected(), c.commands.size() > 1 || c.input || c.output) << c.line;
    }
}

TEST(Pipeline, ASyntaxErrorIsRefused) {
    for (const char* bad : {"DIR >", "DIR > ", "SORT <", "SORT < > X", "DIR > \"X\"", "| SORT", "DIR |", "DIR || SORT",
                            "DIR | | SORT", "  |  "})
        EXPECT_FALSE(parsePipeline(bad)) << bad;
}

}  // namespace
}  // namespace vt
