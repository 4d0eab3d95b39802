// Build-time compiler of VTSHOW's screen resource: reads the text form of
// its screens and windows and writes the C++ source that links the binary
// resource into the program.
//
//   screenres OUT.cpp SOURCE.screens...
//
// Several sources make one resource, in the order given.
//
// Errors go to standard error as "file:line: message"; any error gives
// exit code 1 and no output file.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "tools/screenres/screen_compiler.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screenres OUT.cpp SOURCE.screens...\n");
        return 2;
    }
    std::vector<vt::screenres::SourceFile> sources;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "screenres: cannot read %s\n", argv[i]);
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        sources.push_back({argv[i], text.str()});
    }
    auto result = vt::screenres::compileScreens(sources);
    for (const auto& e : result.errors) std::fprintf(stderr, "%s\n", e.text().c_str());
    if (!result.ok()) return 1;
    std::ofstream out(argv[1], std::ios::binary);
    out << vt::screenres::linkedResourceSource(result.bytes, "demo/framework/screens/*.screens");
    if (!out) {
        std::fprintf(stderr, "screenres: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
