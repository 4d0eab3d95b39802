// A BGI-style graphics library for programs on the machine: initialise a
// driver and mode, result codes and their messages, colours and palettes,
// line and fill styles, pixels, lines, rectangles, bars, filled polygons,
// flood fill, get/put-image blocks in guest memory and text with the 8x8
// bitmap font. It draws into video memory through the guest's ports, memory
// and INT 10h only, so whatever it draws is what the adapter holds: INT 10h
// 0Dh, direct reads of A000h and the rendered picture all see it.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/graphics/surface.h"
#include "platform/machine/guest.h"

namespace vt::graphics {

// Drivers and modes (the built-in EGA/VGA driver and its VGA high-resolution
// mode, 640x480 in 16 colours). User-installed drivers are numbered from
// kFirstUserDriver on, in the order they were installed.
constexpr int kDetect = 0, kVga = 9;
constexpr int kVgaLo = 0, kVgaMed = 1, kVgaHi = 2;
constexpr int kFirstUserDriver = 11, kMaxUserDrivers = 10;

// The driver file of a user-installed driver: a 32-byte descriptor,
// "VTBGIDRV", format version 1 (word at 8), width, height and colours (words
// at 10, 12, 14), the BIOS mode (byte 16) and the pixel layout (byte 17: 1 =
// packed, one byte a pixel); the rest is zero. The library carries the
// drawing code for the layouts it knows; the file says which one a driver
// is and in what mode.
constexpr size_t kDriverFileBytes = 32;
// The "VGA256" driver's file: 320x200 in 256 colours, mode 13h.
std::array<uint8_t, kDriverFileBytes> vga256DriverFile();

// Result codes.
enum GraphResult : int {
    grOk = 0,
    grNoInitGraph = -1,
    grNotDetected = -2,
    grFileNotFound = -3,
    grInvalidDriver = -4,
    grNoLoadMem = -5,
    grNoScanMem = -6,
    grNoFloodMem = -7,
    grFontNotFound = -8,
    grNoFontMem = -9,
    grInvalidMode = -10,
    grError = -11,
    grIOerror = -12,
    grInvalidFont = -13,
    grInvalidFontNum = -14,
    grInvalidVersion = -18,
};

enum LineStyle : int { SolidLn, DottedLn, CenterLn, DashedLn, UserBitLn };
constexpr int kNormWidth = 1, kThickWidth = 3;

enum FillStyle : int {
    EmptyFill, SolidFill, LineFill, LtSlashFill, SlashFill, BkSlashFill, LtBkSlashFill,
    HatchFill, XHatchFill, InterleaveFill, WideDotFill, CloseDotFill, UserFill,
};

enum WriteMode : int { CopyPut = 0, XorPut = 1, OrPut = 2, AndPut = 3, NotPut = 4 };

enum Font : int { DefaultFont, TriplexFont, SmallFont, SansSerifFont, GothicFont };
enum Direction : int { HorizDir, VertDir };
enum Justify : int { LeftText = 0, CenterText = 1, RightText = 2, BottomText = 0, TopText = 2 };

struct StrokeFont;

// The width and height words at the head of an image block, as getImage
// writes them: the extent less one with the 16-colour driver, the extent
// itself with VGA256.
struct ImageWords {
    int width = 0, height = 0;
};
ImageWords readImageWords(const Memory& mem, FarPtr block);

struct Point {
    int x = 0, y = 0;
};

class Graph {
public:
    // Bytes of program memory the library needs to open a driver file.
    static constexpr uint16_t kScratchBytes = 128;

    // `scratch` (kScratchBytes of the program's memory) stages driver file
    // names and headers for DOS; without it, user drivers cannot be loaded.
    explicit Graph(Guest& guest, FarPtr scratch = {});
    ~Graph();
    Graph(const Graph&) = delete;
    Graph& operator=(const Graph&) = delete;

    // ---- Start and end ---------------------------------------------------
    // Registers a driver read from the file `name` in the current directory
    // when initGraph opens it; returns its driver number, or grError when
    // kMaxUserDrivers are installed.
    int installUserDriver(std::string_view name);
    // Enters graphics with `driver` and `mode` (kDetect picks the VGA's
    // 640x480x16; a user driver has mode 0); the outcome is left for
    // graphResult.
    void initGraph(int driver, int mode);
    // Back to the text mode that was current before initGraph.
    void closeGraph();
    bool active() const { return surface_ != nullptr; }
    // The last operation's result; reading it resets it to grOk.
    int graphResult();
    static std::string graphErrorMsg(int code);

    // Clears the screen to the background (colour 0) and moves to (0, 0).
    void clearDevice();

    int getMaxX() const;
    int getMaxY() const;
    int getMaxColor() const;

    // ---- Colours and palette -------------------------------------------
    void setColor(int colour);
    int getColor() const { return colour_; }
    // Palette entry 0 takes the colour of entry `colour`.
    void setBkColor(int colour);
    int getBkColor() const { return bkColour_; }
    void setPalette(int entry, int colour);
    // A DAC register from 6-bit red, green and blue.
    void setRgbPalette(int entry, int red, int green, int blue);
    void setWriteMode(int mode);

    // ---- Pixels and lines ------------------------------------------------
    void putPixel(int x, int y, int colour);
    int getPixel(int x, int y);
    void moveTo(int x, int y);
    void moveRel(int dx, int dy);
    int getX() const { return cpX_; }
    int getY() const { return cpY_; }
    void line(int x1, int y1, int x2, int y2);
    void lineTo(int x, int y);
    void lineRel(int dx, int dy);
    void setLineStyle(int style, uint16_t pattern, int thickness);
    void rectangle(int left, int top, int right, int bottom);

    // ---- Fills -----------------------------------------------------------
    void setFillStyle(int pattern, int colour);
    void setFillPattern(const std::array<uint8_t, 8>& pattern, int colour);
    void bar(int left, int top, int right, int bottom);
    void fillPoly(std::span<const Point> points);
    void floodFill(int x, int y, int border);

    // ---- Image blocks in guest memory -----------------------------------
    // Bytes a block of the rectangle takes, header included; FFFFh with
    // grError when it would not fit in 64K.
    unsigned imageSize(int x1, int y1, int x2, int y2);
    // Bytes of a block whose header words are `words` under the driver in
    // use: imageSize of (0, 0)-(w, h) with the 16-colour driver, of
    // (1, 1)-(w, h) with VGA256; 0 when no driver is open.
    unsigned blockSize(const ImageWords& words);
    void getImage(int x1, int y1, int x2, int y2, FarPtr block);
    void putImage(int x, int y, FarPtr block, int op);

    // ---- Text --------------------------------------------------------------
    struct TextSettings {
        int font = DefaultFont, direction = HorizDir, size = 1;
        int horizontal = LeftText, vertical = TopText;
        int userMultX = 1, userDivX = 1, userMultY = 1, userDivY = 1;
    };
    // The text style, justification and user size in force, to put back
    // later with setTextSettings.
    TextSettings getTextSettings() const {
        return {font_, direction_, charSize_, hJustify_, vJustify_, userMultX_, userDivX_, userMultY_, userDivY_};
    }
    // Puts back settings getTextSettings gave.
    void setTextSettings(const TextSettings& s);
    void setTextStyle(int font, int direction, int size);
    void setTextJustify(int horizontal, int vertical);
    // Scales the stroked fonts by multX/divX across and multY/divY up and
    // down while their size is 0 (the user size).
    void setUserCharSize(int multX, int divX, int multY, int divY);
    void outTextXY(int x, int y, std::string_view text);
    // At the current position, which moves past the text when it is
    // horizontal and left-justified.
    void outText(std::string_view text);
    int textWidth(std::string_view text) const;
    int textHeight(std::string_view text) const;

private:
    bool ready();
    int openUserDriver(const std::string& file, int mode);
    void resetState();
    void plot(int x, int y, uint8_t colour, PutOp op);
    void fillRect(int x1, int y1, int x2, int y2, uint8_t colour);
    void fillRows(int x1, int y1, int x2, int y2);
    void styledLine(int x1, int y1, int x2, int y2);
    void loadFont();
    void drawText(int x, int y, std::string_view text);
    void drawStroked(int x, int y, std::string_view text);
    // The stroked font in use (null for the bitmap font) and its scale in
    // pixels per font unit.
    const StrokeFont* strokeFont() const;
    double strokeScaleX() const;
    double strokeScaleY() const;

    Guest& g_;
    FarPtr scratch_;
    std::vector<std::string> userDrivers_;
    std::unique_ptr<Surface> surface_;
    int result_ = grOk;
    uint8_t textModeBefore_ = 3;

    int colour_ = 15, bkColour_ = 0;
    PutOp writeMode_ = PutOp::Copy;
    std::array<uint8_t, 17> palette_{};
    int cpX_ = 0, cpY_ = 0;
    int lineStyle_ = SolidLn, thickness_ = kNormWidth;
    uint16_t linePattern_ = 0xFFFF;
    int fillStyle_ = SolidFill, fillColour_ = 15;
    std::array<uint8_t, 8> fillPattern_{};
    std::array<uint8_t, 8> userPattern_{};
    int font_ = DefaultFont, direction_ = HorizDir, charSize_ = 1;
    int hJustify_ = LeftText, vJustify_ = TopText;
    int userMultX_ = 1, userDivX_ = 1, userMultY_ = 1, userDivY_ = 1;
    std::array<uint8_t, 256 * 8> font8x8_{};
};

}  // namespace vt::graphics
