/*
 * Implements the framework that every VTSHOW section shares. The constructor hands each service
 * its slice of the framework memory block and the process heap. ProgramInit must run first: it
 * checks the processor and records the start and program directories. Graphics entry and exit go
 * through graphicsState_, touch reads keep touching_ to sort points into new, continuing and
 * lifted touches, and idleSince_ drives the idle timeout and its prompt. The screensaver moves two
 * image-set sprites until a touch or a key arrives.
 */
#include "demo/framework/framework.h"

#include <algorithm>
#include <cctype>

#include "demo/framework/company_name.h"
#include "demo/framework/idle_prompt.h"
#include "demo/framework/menu_layout.h"
#include "demo/framework/screens/linked_resource.h"
#include "lib/driverinterface/driver_info.h"
#include "lib/runtime/random.h"
#include "platform/dos/psp.h"

namespace vt::vtshow {

namespace {

// The processor flags' bits 12-15: all four read back set on processors
// older than the 80286.
constexpr uint16_t kFlagsHighNibble = 0xF000;

constexpr uint8_t kMultiplex = 0x2F;
constexpr uint16_t kNetworkCheck = 0x5F00;

// Screensaver: directions 1-8 clockwise from up-right.
constexpr int kDirectionX[9] = {0, 1, 1, 1, 0, -1, -1, -1, 0};
// Indexed by direction 1-8, with index 0 unused; y grows downward, so direction 3 steps (+1, +1),
// down-right, and direction 8 steps (0, -1), straight up.
constexpr int kDirectionY[9] = {0, -1, 0, 1, 1, 1, 0, -1, -1};
constexpr int kSpriteStep = 2;
constexpr Nanos kSpriteFrame = kSecond / 70;

}  // namespace

// Members are built in their header order, so fatal exists before pictures and images are handed
// it; moving fatal below them in the header would give them an unconstructed object.
Framework::Framework(Guest& guest, Process& p, const FrameworkMemory& memory)
    : g(guest),
      process(p),
      dos(guest, memory.dosScratch),
      console(guest),
      display(guest, memory.displayScratch),
      driver(guest, memory.driverData),
      graph(guest, memory.graphScratch),
      cga(guest, console),
      fatal(guest, dos),
      sound(guest, p.heap),
      pictures(guest, dos, p.heap, fatal, memory.pictureScratch),
      images(guest, dos, p.heap, fatal, graph),
      screens(linkedScreenResource()) {}

// ---- Program start ------------------------------------------------------

bool Framework::CpuIs286() { return (g.flagsRoundTrip(0) & kFlagsHighNibble) != kFlagsHighNibble; }

void Framework::ProgramInit() {
    // This runs before anything else is set up, so the program ends with exit code 1 and no
    // cleanup of its own to undo.
    if (!CpuIs286()) fatal.end("80286 or higher required.", 1);
    // The stroked fonts and the EGA/VGA driver are part of the library.
    graphicsState_ = kTextState;
    {
        // A network redirector check whose answer the program does not use,
        // with the console's output through the BIOS meanwhile.
        Console::Output before = console.output();
        console.setOutput(Console::Output::Bios);
        Regs r;
        r.ax = kNetworkCheck;
        g.intr(kMultiplex, r);
        console.setOutput(before);
    }
    images.Clear();
    int drive = dos.currentDrive();
    // When DOS gives no current directory, the drive root stands in: drive 2 gives "C:\".
    StartDir = dos.cwd(drive).value_or(std::string(1, char('A' + drive)) + ":\\");
    ProgramDir = programDirectory();
}

// The program's directory: the path DOS 3 and later put behind the
// environment (after its double NUL and a word count), up to its last
// backslash. Empty under DOS 2.
std::string Framework::programDirectory() {
    if (dos.version().first < 3) return "";
    Memory& mem = g.mem();
    uint16_t envSeg = mem.rd16(FarPtr(process.psp, PspView::kEnvironment));
    if (envSeg == 0) return "";
    uint16_t off = 0;
    // The scan is bounded at 0x7FF0 bytes so an environment without its double NUL cannot run the
    // read off the segment.
    while (off < 0x7FF0 && !(mem.rd8(FarPtr(envSeg, off)) == 0 && mem.rd8(FarPtr(envSeg, uint16_t(off + 1))) == 0))
        ++off;
    if (off >= 0x7FF0) return "";
    // Adding 4 skips the two NULs and the word count; at most 128 characters of the path are read.
    std::string path = mem.readAsciiz(FarPtr(envSeg, uint16_t(off + 4)), 128);
    size_t slash = path.rfind('\\');
    // "C:\VT\VTSHOW.EXE" gives "C:\VT"; a program in the root gives "C:", which ChangeToDirectory
    // turns back into "C:\".
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

bool Framework::ChangeToDirectory(const std::string& path) {
    if (path.empty()) return true;
    // The first character is taken as the drive letter: 'c' or 'C' gives drive 2.
    dos.setDrive(std::toupper(uint8_t(path[0])) - 'A');
    // A drive root keeps its backslash: "C:" alone would be the drive's
    // current directory.
    return dos.chdir(path.size() == 2 && path[1] == ':' ? path + "\\" : path);
}

// The scope cleanups run first, innermost first. The program's cleanup is then dropped, so a fatal
// error raised inside NormalEnd does not run it as well.
void Framework::EndProgram(uint8_t exitCode) {
    fatal.runScopeCleanups();
    fatal.setCleanup(nullptr);
    if (NormalEnd) NormalEnd();
    fatal.exitProgram(exitCode);
}

// ---- Screens --------------------------------------------------------------

bool Framework::OpenGraphics(int state) {
    // The state is recorded even when initialisation fails, so a later CloseGraphics still frees
    // the images and closes only if the library is active.
    graphicsState_ = state;
    if (state == kVga256State)
        graph.initGraph(vga256Driver, 0);
    else
        graph.initGraph(graphics::kVga, graphics::kVgaHi);
    int result = graph.graphResult();
    if (result == graphics::grOk) return true;
    dos.print("INITGRAPH Error: " + graphics::Graph::graphErrorMsg(result) + "\r\n");
    return false;
}

void Framework::CloseGraphics() {
    if (graphicsState_ == kVgaState || graphicsState_ == kVga256State) {
        images.FreeImages();
        if (graph.active()) graph.closeGraph();
    }
    graphicsState_ = kTextState;
}

void Framework::ShowPicture(const std::string& fileName) { pictures.ShowPicture(fileName, display.AdapterClass); }

void Framework::LoadImageSet(const std::string& fileName, int set) { images.LoadImageSet(fileName, set); }

void Framework::UseCalibration(int slot) {
    // A slot outside 1..4 is ignored; slot 3 sends CalibrationSlot[2].
    if (slot < 1 || slot > int(CalibrationSlot.size())) return;
    driver.SetRangeValues(driverclient::kCalibrationRangeCode, CalibrationSlot[size_t(slot - 1)]);
}

CellBuffer Framework::textVideo() { return CellBuffer(g.mem(), display.TextVideo); }

uint8_t Framework::VideoMode() {
    Regs mode;
    mode.ax = 0x0F00;
    g.intr(0x10, mode);
    // Masking bit 7 turns a reported 0x83 into mode 3.
    return mode.al() & 0x7F;
}

void Framework::WriteText(CellBuffer buffer, uint8_t attribute, int column, int row,
                          const std::string& text) {
    // The 1-based (row, column) becomes a 0-based cell; attribute 0x1F with 'A' is stored as
    // 0x1F41.
    int cell = CellBuffer::index(row - 1, column - 1);
    for (char c : text) buffer.setCell(cell++, uint16_t(attribute << 8 | uint8_t(c)));
}

// ---- Touch ------------------------------------------------------------------

TouchReading Framework::ReadTouchRaw() {
    TouchReading r;
    const bool point = driver.GetPoint(r.x, r.y, r.untouch);
    r.keyTaken = console.KeyPressed();
    if (r.keyTaken) console.ReadKey();
    if (point) {
        // A lift ends the touch, and a point while touching_ is set continues it. afterLift marks
        // the first point after a lift. touching_ changes only when a point arrived.
        r.phase = r.untouch ? TouchPhase::Lifted : touching_ ? TouchPhase::Continues : TouchPhase::New;
        r.afterLift = !touching_;
        touching_ = !r.untouch;
    }
    return r;
}

bool Framework::ReadTouchRaw(int16_t& x, int16_t& y, bool& untouch) {
    const TouchReading r = ReadTouchRaw();
    x = r.x;
    y = r.y;
    untouch = r.untouch;
    return r.point();
}

void Framework::SetWindowList(FarPtr first) {
    driver.SetWindowList(first);
    windowList_ = first;
}

bool Framework::ReadTouch(int16_t& x, int16_t& y, bool& untouch) {
    bool point = ReadTouchRaw(x, y, untouch);
    if (point) {
        // The text screen's bottom row is clamped, so a reported 30 reads 24.
        y = std::min<int16_t>(y, 24);
        RestartIdleClock();
    }
    return point;
}

// ---- Idle timeout -------------------------------------------------------------

uint32_t Framework::RestartIdleClock() { return idleSince_ = ReadTicks(); }

uint32_t Framework::IdleTicks() { return ticksBetween(idleSince_, ReadTicks()); }

void Framework::BackdateIdleClock(uint32_t ticks) { idleSince_ = ticksBefore(ReadTicks(), ticks); }

bool Framework::CheckIdleTimeout() {
    if (!settings.SectionTimeout) return false;
    // The prompt appears only once strictly more than kIdleTicks have passed.
    if (IdleTicks() <= kIdleTicks) return false;
    sound.TimeoutSound();
    // Freed when the timeout returns, after the points are flushed.
    const std::unique_ptr<IdlePrompt> prompt = IdlePrompt::For(*this, VideoMode());
    prompt->Show();
    const uint32_t shown = ReadTicks();
    bool answered = false;
    // The loop busy-waits until the driver has a point or more than kAnswerTicks have passed since
    // the prompt went up.
    while (!(answered = driver.PointReady()) && ticksBetween(shown, ReadTicks()) <= kAnswerTicks) {
    }
    // Unanswered, the prompt stays on screen and the caller ends the section; answered, the screen
    // is restored and the idle clock restarts.
    if (answered) {
        prompt->Restore();
        RestartIdleClock();
    }
    // Flushed in both cases, so the touch that answered is not read afterwards as a press.
    driver.FlushPoints();
    return !answered;
}

// ---- Screensaver ----------------------------------------------------------------

// A sprite's turn at a wall.
int Bounce(int wall, int d, Random& random) {
    // A corner reverses: 1 becomes 5, and 7 becomes 11, which wraps to 3.
    if (wall == 3) {
        d += 4;
    } else if (d % 2 == 0) {
        // A straight direction turns by -1, 0 or +1: 8 gives 7, 8 or 9, which wraps to 1.
        d += int(random.next(3)) - 1;
    } else if (wall == 1) {
        // At a side wall, 1 and 5 lose 2 or 3 and the others gain it: 1 gives 7 or 6, and 3 gives
        // 5 or 6.
        d += (d == 1 || d == 5) ? -int(random.next(2) + 2) : int(random.next(2) + 2);
    } else {
        // At the top or bottom the turn goes the other way: 1 gives 3 or 4.
        d += (d == 1 || d == 5) ? int(random.next(2) + 2) : -int(random.next(2) + 2);
    }
    if (d >= 9) d -= 8;
    if (d <= 0) d += 8;
    return d;
}

void Framework::Screensaver() {
    Random random = Random::fromClock(dos);
    if (!OpenGraphics(kVgaState)) return;
    graph.setRgbPalette(menu::kSaverGoldEntry, menu::kSaverGold[0], menu::kSaverGold[1], menu::kSaverGold[2]);
    LoadImageSet("SCRNSAVE.IMG", 1);

    struct Sprite {
        int image, x, y, direction = 1, limitX = 0, limitY = 0;
    };
    // With the default name the logo bounces; otherwise the plate bounces with the name drawn onto
    // it.
    const bool plainName = settings.CompanyName == kDefaultCompanyName;
    Sprite sprites[2] = {plainName ? Sprite{menu::kSaverLogoImage, menu::kSaverLogoX, menu::kSaverLogoY}
                                   : Sprite{menu::kSaverPlateImage, menu::kSaverPlateX, menu::kSaverPlateY},
                         Sprite{menu::kSaverSecondImage, menu::kSaverSecondX, menu::kSaverSecondY}};
    for (Sprite& s : sprites) images.PutSetImage(s.x, s.y, 1, s.image, 0);
    if (!plainName) {
        WriteCompanyName(menu::kSaverNameY);
        // The plate's area, name included, is read back into the set's own image, so every later
        // PutSetImage carries the name.
        const graphics::ImageWords plate = images.words(1, menu::kSaverPlateImage);
        graph.getImage(sprites[0].x, sprites[0].y, sprites[0].x + plate.width, sprites[0].y + plate.height,
                       images.image(1, menu::kSaverPlateImage));
    }
    for (Sprite& s : sprites) {
        const graphics::ImageWords size = images.words(1, s.image);
        s.direction = int(random.next(8)) + 1;
        // A 100-pixel-wide image stops at x 530; the low limit is 2, set in the loop.
        s.limitX = 630 - size.width;
        s.limitY = 470 - size.height;
    }
    UseCalibration(kSlotVga16);
    driver.SetMode(vtdrvr::MODE_UNTOUCH | vtdrvr::MODE_STREAM | vtdrvr::MODE_TRANSLATE);
    driver.StartTouch();

    int16_t x = 0, y = 0;
    bool untouch = false;
    // Touch and key are checked before each step, so the loop ends within one frame of either.
    while (!driver.GetPoint(x, y, untouch) && !console.KeyPressed()) {
        for (Sprite& s : sprites) {
            int wall = 0;
            s.x += kSpriteStep * kDirectionX[s.direction];
            // Side walls add 1 and top or bottom walls add 2, so both at once make 3, a corner.
            if (s.x < 2) s.x = 2, wall = 1;
            if (s.x > s.limitX) s.x = s.limitX, wall = 1;
            s.y += kSpriteStep * kDirectionY[s.direction];
            if (s.y < 2) s.y = 2, wall += 2;
            if (s.y > s.limitY) s.y = s.limitY, wall += 2;
            if (wall > 0) s.direction = Bounce(wall, s.direction, random);
        }
        for (Sprite& s : sprites) images.PutSetImage(s.x, s.y, 1, s.image, 0);
        // One step a display frame, so the sprites glide at the same pace
        // on every machine.
        g.delay(kSpriteFrame);
    }
    // The key that ended the saver is consumed so it does not reach the next screen.
    if (console.KeyPressed()) console.ReadKey();
    CloseGraphics();
    driver.StopTouch();
    display.HideCursor();
}

void Framework::WriteCompanyName(int y) { DrawCompanyName(graph, settings.CompanyName, y); }

}  // namespace vt::vtshow
