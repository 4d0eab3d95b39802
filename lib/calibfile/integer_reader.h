// The calibration file (VTPOINTS.CAL) as its readers see it: a stream of
// decimal integers, seven to a record (the video mode, then the six words of
// its calibration range). VTALIGN and VTSHOW read it with this one reader.
#pragma once

#include <cstdint>
#include <string>

namespace vt::calibfile {

// The run-time error of a token that is not a decimal integer.
inline constexpr int kInvalidNumber = 106;

// Reads the file's decimal integers: characters of code 20h or below
// separate tokens, Ctrl-Z ends the file, a token is taken as a signed 32-bit
// number of which the low 16 bits count, and the end of the file reads as 0.
class IntegerReader {
public:
    explicit IntegerReader(std::string text);
    // The next integer; a token that is not a decimal integer sets error()
    // to kInvalidNumber and reads as 0.
    int16_t next();
    // Nothing left, or a Ctrl-Z next.
    bool strictEnd() const;
    // Only characters of code 20h or below before the end.
    bool blankEnd() const;
    // Past the end of the current line.
    void skipLine();
    int error() const { return error_; }

private:
    bool atEnd(size_t pos) const;
    std::string text_;
    size_t pos_ = 0;
    int error_ = 0;
};

}  // namespace vt::calibfile
