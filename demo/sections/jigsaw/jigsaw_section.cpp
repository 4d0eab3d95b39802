/*
 * Jigsaw gives RunSection its SetUp, Loop and Leave. SetUp takes two heap blocks, shows the
 * picture and copies each piece's rectangle into the piece store; an empty store_ later means the
 * section only shows its memory message. Introduction slides piece 1 home and waits for a touch.
 * Play then passes touches to HandlePoint, which picks, drags and snaps pieces by exclusive-oring
 * their blocks onto the screen, and Ending flashes the finish image. The flags finished_, quit_
 * and timedOut_ carry the outcome from one stage to the next.
 */
#include "demo/sections/jigsaw/jigsaw_section.h"

#include <optional>
#include <string>

#include "demo/framework/common/built_in_art.h"
#include "demo/framework/section_scope.h"
#include "demo/sections/jigsaw/jigsaw_rules.h"
#include "lib/driverinterface/driver_info.h"
#include "lib/graphics/cga_graphics.h"
#include "lib/picture/picture_header.h"

namespace vt::vtshow {
namespace {

using namespace jigsaw;

constexpr uint16_t kTouchMode =
    vtdrvr::MODE_UNTOUCH | vtdrvr::MODE_STREAM | vtdrvr::MODE_TRANSLATE | vtdrvr::MODE_NO_PRESSURE;
// The raw CGA screen data that follows the picture header, written in one piece to both banks.
constexpr uint16_t kCgaDataBytes = 16192;
// The longest the ending waits for a touch before it returns.
constexpr uint32_t kFinishWaitTicks = 100;

// Beside the piece store: the scratch block a toggle works in, the finish
// image and the rectangle it covers while it shows.
constexpr uint16_t kFinishBytes = graphics::cgaBlockBytes(kFinishWidth, kFinishHeight);
// The save rectangle's bounds are inclusive, hence the +1 on each side.
constexpr uint16_t kFinishSaveBytes = graphics::cgaBlockBytes(kFinishSaveRight - kFinishSaveLeft + 1,
                                                              kFinishSaveBottom - kFinishSaveTop + 1);
// The work block holds the scratch block, the finish image and the finish save area in that order;
// scratch(), finishImage() and finishSave() compute their offsets from the same sizes.
constexpr uint16_t kWorkBytes = kBlockBytes + kFinishBytes + kFinishSaveBytes;

const char* const kShortOfMemory = " Not enough memory to run this demo. ";

class Jigsaw {
public:
    Jigsaw(Framework& fw, SectionScope& scope) : fw_(fw), scope_(scope), cga_(fw.cga) {}

    // ---- Starting and leaving ------------------------------------------------------

    bool SetUp() {
        // Used only to vary the pitch of each chirp's tones.
        random_ = Random::fromClock(fw_.dos);
        store_ = fw_.process.heap.alloc(kStoreBytes);
        // The work block is tried only if the store was allocated. If the work block then fails,
        // the store is freed as well, so store_ is either empty or comes with work_.
        work_ = store_ ? fw_.process.heap.alloc(kWorkBytes) : std::nullopt;
        if (store_ && !work_) FreeMemory();
        if (store_) {
            cga_.CgaClearWindow();
            cga_.CgaInit();
            Pause(200);
            ShowStartingPicture();
            // Each piece's block is taken from the starting picture at its starting rectangle. The
            // end coordinates x+w and y+h make the block w+1 by h+1 pixels, the size Toggle works
            // with.
            pieces_ = StartingPieces();
            for (int k = 1; k <= kPieceCount; ++k) {
                const Piece& p = piece(k);
                cga_.CgaGetBlock(block(k), int16_t(p.x), int16_t(p.y), int16_t(p.x + p.w), int16_t(p.y + p.h));
            }
            const auto finish = BuiltInArt(kFinishName);
            // The finish image is copied into the work block once, so Ending can put it on the
            // screen directly.
            fw_.g.mem().write(finishImage(), finish);
        }
        // Touch is set up even when short of memory, and SetUp returns true either way.
        scope_.SetUpTouch({.slot = kSlotCga, .mode = kTouchMode, .range = kPixels320x200});
        return true;
    }

    // The introduction, then the game; nothing without memory for the
    // pieces.
    void Loop() {
        // A false from Introduction (quit corner or idle timeout) skips the game.
        if (store_ && Introduction()) Play();
    }

    // The scope is left before the message, which goes on the text screen
    // it gives back.
    void Leave() {
        // This is read before FreeMemory resets store_.
        const bool shortOfMemory = !store_;
        FreeMemory();
        scope_.Leave();
        if (shortOfMemory) {
            fw_.console.WriteLn(kShortOfMemory);
            Pause(3000);
            fw_.console.ClrScr();
        }
    }

private:
    // The built-in picture as a picture file gives it: its colour select
    // through the BIOS, then both CGA banks.
    void ShowStartingPicture() {
        const auto picture = BuiltInArt(kPictureName);
        const uint8_t select = picture[picture::kCgaColorSelect];
        // BIOS INT 10h function 0Bh: the select byte's low five bits go out with BH 0, and bits
        // 5-7 go out with BH 1.
        for (const auto& [which, value] : {std::pair{0, select & 0x1F}, std::pair{1, (select >> 5) & 7}}) {
            Regs r;
            r.ax = 0x0B00;
            r.bx = uint16_t(which << 8 | value);
            fw_.g.intr(0x10, r);
        }
        Pause(300);
        fw_.g.mem().write(FarPtr(0xB800, 0), picture.subspan(picture::kHeaderBytes, kCgaDataBytes));
    }

    void FreeMemory() {
        // Frees only what is held and then empties both, so a later call does nothing.
        if (work_) fw_.process.heap.free(*work_);
        if (store_) fw_.process.heap.free(*store_);
        work_.reset();
        store_.reset();
    }

    // ---- Helpers -----------------------------------------------------------------------

    Piece& piece(int k) { return pieces_[size_t(k - 1)]; }
    const PieceSpot& spot(int k) const { return kPieceSpots[size_t(k - 1)]; }
    // Piece k's block sits (k-1) x kBlockBytes into the store.
    FarPtr block(int k) const { return *store_ + uint16_t((k - 1) * kBlockBytes); }
    FarPtr scratch() const { return *work_; }
    FarPtr finishImage() const { return *work_ + kBlockBytes; }
    FarPtr finishSave() const { return *work_ + uint16_t(kBlockBytes + kFinishBytes); }

    void Pause(unsigned ms) { fw_.console.Delay(ms); }

    // Each tone lasts 3 ms; its pitch is hertz raised by random_.next(200).
    void Chirp(unsigned hertz, int times) {
        for (int i = 0; i < times; ++i) {
            fw_.sound.ToneOn(uint16_t(hertz + random_.next(200)));
            Pause(3);
            fw_.sound.ToneOff();
        }
    }

    void Write(int column, int row, int colour, const std::string& text) {
        fw_.console.TextAttr = uint8_t(colour);
        fw_.console.GotoXY(column, row);
        fw_.console.Write(text);
    }

    // The screen under piece k exclusive-ored with the piece's block: drawn
    // on an empty place, taken away where it is drawn.
    void Toggle(int k) {
        const Piece& p = piece(k);
        cga_.CgaGetBlock(scratch(), int16_t(p.x), int16_t(p.y), int16_t(p.x + p.w), int16_t(p.y + p.h));
        Memory& mem = fw_.g.mem();
        // Only the pixel data after the block header is combined; the scratch block keeps its own
        // header.
        const uint16_t bytes = graphics::cgaBlockBytes(p.w + 1, p.h + 1) - graphics::kCgaBlockHeaderBytes;
        std::vector<uint8_t> screen = mem.read(scratch() + graphics::kCgaBlockHeaderBytes, bytes);
        const std::vector<uint8_t> own = mem.read(block(k) + graphics::kCgaBlockHeaderBytes, bytes);
        // Exclusive-or twice gives back the original bytes, so the same call draws a piece on its
        // empty place and removes it where it is drawn.
        for (size_t i = 0; i < screen.size(); ++i) screen[i] ^= own[i];
        mem.write(scratch() + graphics::kCgaBlockHeaderBytes, screen);
        // CgaPutBlock is given the bottom row, as in Ending.
        cga_.CgaPutBlock(scratch(), int16_t(p.x), int16_t(p.y + p.h));
    }

    void MoveTo(int k, Point to) {
        // The piece is erased at its old place before it moves, then drawn at the new one; the
        // other order would leave a trace.
        Toggle(k);
        piece(k).x = to.x;
        piece(k).y = to.y;
        Toggle(k);
    }

    // A point in the quit corner, read from the driver.
    bool QuitTouched() {
        int16_t x = 0, y = 0;
        bool untouch = false;
        return fw_.ReadTouchRaw(x, y, untouch) && InQuitCorner(x, y);
    }

    // ---- The introduction ----------------------------------------------------------------

    // The title, piece 1 sliding home, then "Touch screen" until a touch;
    // false when the player leaves (the quit corner or the idle timeout).
    bool Introduction() {
        const std::string& name = fw_.settings.CompanyName;
        const auto texts = [&](bool erase) {
            // Colour 0 writes the same text invisibly, which is how texts(true) erases it. The
            // name is centred on column 21.
            Write(21 - int(name.size()) / 2, 11, erase ? 0 : 3, name);
            Write(15, 12, erase ? 0 : 3, "Jigsaw Puzzle");
            Write(13, 14, erase ? 0 : 1, "Slide pieces into");
            Write(13, 15, erase ? 0 : 1, "place with finger");
        };
        texts(false);
        if (QuitTouched()) return false;
        // The quit corner is checked about every 200 ms for two seconds before the demonstration
        // starts.
        for (int i = 0; i < 10; ++i) {
            Pause(200);
            if (QuitTouched()) return false;
        }
        Chirp(500, 10);
        for (const Point& at : DemonstrationPath({piece(1).x, piece(1).y}, {spot(1).homeX, spot(1).homeY})) {
            MoveTo(1, at);
            Pause(150);
            if (QuitTouched()) return false;
        }
        // Piece 1 counts as placed, so fifteen more snaps finish the game.
        piece(1).solved = true;
        placed_ = 1;
        Chirp(100, 10);
        Chirp(600, 10);
        Write(15, 17, 3, "Touch screen");
        Write(15, 18, 3, "to start.");
        fw_.RestartIdleClock();
        for (;;) {
            // The touch that ends this wait is kept in latest_, and Play handles it first.
            latest_ = fw_.ReadTouchRaw();
            if (fw_.CheckIdleTimeout()) {
                // Play then never runs, and neither the completion nor the ending is shown.
                timedOut_ = true;
                return false;
            }
            if (QuitTouched()) return false;
            if (latest_.point()) break;
        }
        texts(true);
        Write(15, 17, 0, "Touch screen");
        Write(15, 18, 0, "to start.");
        return true;
    }

    // ---- The game ----------------------------------------------------------------------------

    void Play() {
        fw_.RestartIdleClock();
        HandlePoint(latest_);
        while (!finished_ && !quit_ && !timedOut_) {
            latest_ = fw_.ReadTouchRaw();
            if (latest_.point()) HandlePoint(latest_);
            if (fw_.CheckIdleTimeout()) timedOut_ = true;
        }
        // A timeout leaves without the finish image; the quit corner first completes the board and
        // then shows it.
        if (timedOut_) return;
        if (quit_) CompletePuzzle();
        Ending();
    }

    void HandlePoint(const TouchReading& t) {
        fw_.RestartIdleClock();
        // A lift ends any drag and allows the next press to pick or to quit.
        if (t.untouch) {
            ready_ = true;
            dragging_ = false;
            return;
        }
        const Point at{t.x, t.y};
        // A press while not dragging, or a reading that repeats the last drag point, is treated as
        // a new press. It acts only when ready_ is set, that is after a lift or a snap, so a
        // finger resting on a picked piece does nothing.
        if (!dragging_ || at == last_) {
            if (!ready_) return;
            if (InQuitCorner(at.x, at.y)) {
                fw_.sound.ClickSound();
                quit_ = true;
                return;
            }
            ready_ = false;
            picked_ = PickPiece(pieces_, at.x, at.y, lastPicked_);
            if (picked_ == 0) return;
            lastPicked_ = picked_;
            dragging_ = true;
            Chirp(500, 10);
            // The offset from the touch to the piece's corner, usually negative. DragTo adds it
            // back, so the piece keeps its place under the finger.
            grab_ = {piece(picked_).x - at.x, piece(picked_).y - at.y};
            return;
        }
        Piece& p = piece(picked_);
        // The test uses the piece's position from the previous move, so a piece left within six
        // pixels snaps on the next reading, whatever that reading is.
        if (NearHome(p, spot(picked_))) {
            Chirp(100, 10);
            Chirp(600, 10);
            MoveTo(picked_, {spot(picked_).homeX, spot(picked_).homeY});
            p.solved = true;
            // After a snap, ready_ is set, so the still-touching finger may pick another piece
            // without lifting.
            if (++placed_ == kPieceCount) finished_ = true;
            ready_ = true;
            dragging_ = false;
            return;
        }
        MoveTo(picked_, DragTo(p, at.x, at.y, grab_));
        // Recorded so that an unchanged reading is not taken as a move.
        last_ = at;
    }

    // After the quit corner: every piece not home yet goes there in turn.
    void CompletePuzzle() {
        for (int k = 1; k <= kPieceCount; ++k) {
            if (piece(k).solved) continue;
            Chirp(500, 5);
            // Erased at its place, then, after a pause, drawn at home. Its solved flag stays
            // unset, which does not matter because Ending follows.
            Toggle(k);
            Pause(100);
            piece(k).x = spot(k).homeX;
            piece(k).y = spot(k).homeY;
            Toggle(k);
            Chirp(300, 5);
            Chirp(600, 5);
            Pause(200);
        }
    }

    // The finish image flashes over the picture, then a touch or a few
    // seconds end the section.
    void Ending() {
        fw_.RestartIdleClock();
        // Touches from the game are dropped, so only a new touch ends the wait.
        fw_.driver.FlushPoints();
        Pause(1000);
        cga_.CgaGetBlock(finishSave(), kFinishSaveLeft, kFinishSaveTop, kFinishSaveRight, kFinishSaveBottom);
        cga_.CgaPutBlock(finishImage(), kFinishX, kFinishBottom);
        Pause(600);
        // The saved rectangle is put back, so the finish image shows for 600 ms only.
        cga_.CgaPutBlock(finishSave(), kFinishSaveLeft, kFinishSaveBottom);
        const uint32_t start = fw_.ReadTicks();
        while (!fw_.driver.PointReady() && ticksBetween(start, fw_.ReadTicks()) <= kFinishWaitTicks) {
        }
    }

    Framework& fw_;
    SectionScope& scope_;
    graphics::Cga& cga_;
    Random random_;
    // Empty store_ means short of memory; work_ is held only together with store_.
    std::optional<FarPtr> store_, work_;
    Pieces pieces_{};
    int placed_ = 0;
    // lastPicked_ starts at piece 1, which is already solved when play begins.
    int picked_ = 0, lastPicked_ = 1;
    // ready_ means a lift or a snap has happened since the last pick.
    bool dragging_ = false, ready_ = true;
    Point grab_, last_;
    TouchReading latest_;
    bool finished_ = false, quit_ = false, timedOut_ = false;
};

}  // namespace

void JigsawSection(Framework& fw) { RunSection<Jigsaw>(fw); }

}  // namespace vt::vtshow
