// The screen compiler: turns the text form of VTSHOW's screens and windows
// (a .screens file) into the binary screen resource the program links.
//
// The language is line based; '#' starts a comment. Numbers are decimal
// (12) or hexadecimal with an h suffix and a leading digit (4Fh, 0C9h), or
// a name given by `define`. Row and column positions inside a window count
// from 0; placements on the screen count from 1.
//
//   define HL 70h                      a named number
//   window TIMEOUT 8 x 29 attr 47h     rows x columns, window attribute
//     frame double 0 0 8 29 attr 4Fh   box line item plus its four corners
//     text 3 9 attr 47h bright "Touch screen"
//     text 0 0 key 1 id 2 down mask "101" "abc"
//     hline single 2 1 27              also vline, box (no corners) and
//     line 6 0 0 1 1 attr 07h          a line item of any kind, raw
//     char 1 1 0DBh attr 0Eh           also 'x' for a literal character
//     paint 5 1 2 27 attr 70h          an attribute rectangle
//     zone 4 7 extra 0 touch 0 0 5 8 highlight 1 1 4 7 attr HL
//   end
//   screen EQUALIZE background 17h
//     place TIMEOUT 10 27 hidden
//   end
//
// A text is drawn left to right unless it says `down`; its intensity bits
// are all clear (`normal`, the default), all set (`bright`) or one per cell
// (`mask "1100.."`). The bits and attributes are stored as written: the
// program flips intensity for black foregrounds when it draws. Texts go
// into text list B unless they say `list a`; a list A text may carry
// `recolour COUNT ATTR`, the secondary descriptor of the COUNT cells after
// it. Texts are ASCII with \xNN for other code page 437 characters (and
// \\, \", \'); runs of three or more blanks are stored as blank runs.
// Items without `attr` take the window attribute; a zone without
// `highlight` highlights its touch rectangle. Windows and screens are
// numbered in the order they are defined; a placement may name a window
// defined further down.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vt::screenres {

struct CompileError {
    std::string file;
    int line = 0;  // 0 when the error belongs to the whole file
    std::string message;

    std::string text() const;  // "file:line: message"
};

struct CompileResult {
    std::vector<uint8_t> bytes;  // empty when there are errors
    std::vector<CompileError> errors;

    bool ok() const { return errors.empty(); }
};

CompileResult compileScreens(std::string_view source, std::string_view fileName);
// Several source files as one resource, in the order given: windows and
// screens are numbered across them, a placement may name a window of any
// of them, and each error names its own file.
struct SourceFile {
    std::string name, text;
};
CompileResult compileScreens(std::span<const SourceFile> sources);

// C++ source that defines vt::vtshow::linkedScreenResource() over `bytes`.
std::string linkedResourceSource(std::span<const uint8_t> bytes, std::string_view from);

}  // namespace vt::screenres
