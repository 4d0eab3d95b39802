/*
 * Runs the map quiz on the 320x200 screen. SetUp opens graphics, draws the map menu and seeds
 * random_ from the clock, so it must come before Loop, which draws on random_. Loop waits for a
 * map choice, installs that map's zone window, then asks ten questions in the order QuestionOrder
 * gives. Each touch point goes to HandlePoint, and its action list is carried out here. Members
 * shared across questions record the asked item, the highlighted item, the right-answer count and
 * whether the player quit or timed out; the score screen shows only when neither happened.
 */
#include "demo/sections/maps/map_quiz_section.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "demo/framework/section_scope.h"
#include "demo/framework/styled_text.h"
#include "demo/framework/zone_windows.h"
#include "demo/sections/maps/map_items.h"
#include "demo/sections/maps/quiz_rules.h"
#include "lib/driverinterface/driver_info.h"

namespace vt::vtshow {

namespace {

using namespace maps;
using vtdrvr::MODE_NO_PRESSURE;
using vtdrvr::MODE_STREAM;
using vtdrvr::MODE_TRANSLATE;
using vtdrvr::MODE_UNTOUCH;
using vtdrvr::MODE_ZONES;

// The menu mode reports raw points; the quiz mode adds MODE_ZONES, so each point also carries its
// zone's kind and value.
constexpr uint16_t kMenuMode = MODE_UNTOUCH | MODE_STREAM | MODE_TRANSLATE | MODE_NO_PRESSURE;  // 8Eh
constexpr uint16_t kQuizMode = kMenuMode | MODE_ZONES;                                          // 9Eh

// The quiz's colours (the pictures' palette): its text, the blocks that
// erase it, the map menu's title.
constexpr int kTextColour = 16, kEraseColour = 0, kTitleColour = 125;
constexpr int kQuestions = 10;
constexpr int kOverlaySet = 1;
// Score images are picked by offset: with 7 right, image 21 + 7 = 28 shows, and the 3 wrong give
// 32 + 3 = 35.
constexpr int kRightCountImage = 21, kWrongCountImage = 32;
// Compared with IdleTicks, so the score screen stays for up to 200 BIOS ticks after its idle clock
// restart.
constexpr uint32_t kScoreTicks = 200;

// A map's window: each item's zone, its value the item's number, then the
// quit zone.
template <size_t N>
constexpr std::array<TouchZone, N + 1> windowZones(const std::array<MapItem, N>& items, const TouchZone& quit) {
    // Item k's zone is given value k + 1, so a touched zone's value is the 1-based item number, as
    // order_ and the name lookups expect. For example, California's zone has value 1. The quit
    // zone goes last and keeps its own kind.
    std::array<TouchZone, N + 1> zones{};
    for (size_t k = 0; k < N; ++k) {
        zones[k] = items[k].zone;
        zones[k].value = uint8_t(k + 1);
    }
    zones[N] = quit;
    return zones;
}

// Built at compile time: 51 zones for the United States and 27 for Europe.
constexpr auto kUsaZones = windowZones(kUsaItems, kUsaQuit);
constexpr auto kEuropeZones = windowZones(kEuropeItems, kEuropeQuit);
constexpr WindowSpec kUsaWindow[] = {
    {.range = kPixels320x200, .zones = kUsaZones, .word0 = 1, .bytes08 = {kUsaMap.bytes08}}};
constexpr WindowSpec kEuropeWindow[] = {
    {.range = kPixels320x200, .zones = kEuropeZones, .word0 = 1, .bytes08 = {kEuropeMap.bytes08}}};

class MapQuiz {
public:
    // random_ gets its real seed from the clock in SetUp.
    MapQuiz(Framework& fw, SectionScope& scope) : fw_(fw), scope_(scope), random_(0) {}

    // The map menu and the driver; without graphics the program ends.
    bool SetUp() {
        if (!scope_.OpenGraphics(kVga256State)) fw_.EndProgram(1);
        fw_.ShowPicture("MAPMENU.PIC");
        const std::string title = fw_.settings.CompanyName + " Maps";
        // Centres at 8 pixels per character: a 9-character title starts at x = 160 - 36 = 124.
        write(160 - 4 * int(title.size()), 5, title, kTitleColour);
        fw_.LoadImageSet("MAPOVLY.IMG", kOverlaySet);
        scope_.SetUpTouch({.slot = kSlotVga256, .mode = kMenuMode, .range = kPixels320x200});
        random_ = Random::fromClock(fw_.dos);
        fw_.RestartIdleClock();
        return true;
    }

    void Loop() {
        const QuizMap* map = ChooseMap();
        if (!map) return;
        Quiz(*map);
        // Skipped when the player quit or timed out, so the score shows only after all ten
        // questions.
        if (!timedOut_ && !quit_) Score();
    }

private:
    // A touch left or right of the middle column, or nothing on the idle
    // timeout.
    const QuizMap* ChooseMap() {
        fw_.RestartIdleClock();
        for (;;) {
            int16_t x = 0, y = 0;
            bool untouch = false;
            // Polls without blocking. A touch that maps::ChooseMap reports as None keeps the loop
            // going, so only the idle timeout ends the wait without a choice.
            if (fw_.ReadTouchRaw(x, y, untouch)) {
                const MapChoice choice = maps::ChooseMap(x);
                if (choice != MapChoice::None) {
                    fw_.sound.ClickSound();
                    fw_.RestartIdleClock();
                    return choice == MapChoice::UnitedStates ? &kUsaMap : &kEuropeMap;
                }
            }
            if (fw_.CheckIdleTimeout()) {
                timedOut_ = true;
                return nullptr;
            }
        }
    }

    // Ten questions, each asked until a lift answers it.
    void Quiz(const QuizMap& map) {
        map_ = &map;
        fw_.ShowPicture(std::string(map.picture));
        // Picks the window by comparing the map's address with kUsaMap, so only the two table maps
        // may be passed.
        windows_.emplace(fw_, &map == &kUsaMap ? std::span<const WindowSpec>(kUsaWindow)
                                               : std::span<const WindowSpec>(kEuropeWindow));
        windows_->Install();
        const int items = int(map.items.size());
        order_ = QuestionOrder(items, random_);
        markers_.emplace(items);
        fw_.driver.SetMode(kQuizMode);
        bool newQuestion = true;
        for (int question = 1; !timedOut_; ++question) {
            // Reset before the end check, so every question, the repeated ones included, starts
            // with nothing highlighted.
            highlighted_ = 0;
            if (question > kQuestions) break;
            asked_ = order_[size_t(question - 1)];
            if (newQuestion) {
                // Thirty blocks cover the previous question. This runs only for a new question, so
                // a repeat keeps its text and its random wording.
                erase(72, 8, 30);
                const std::string_view name = map.items[size_t(asked_ - 1)].name;
                write(QuestionX(int(name.size())), 8, QuestionText(int(random_.next(3)), name), kTextColour);
            }
            fw_.RestartIdleClock();
            bool lifted = false;
            do {
                ZoneTouch t;
                const bool point = windows_->Poll(t);
                if (point) {
                    newQuestion = handle(t);
                    lifted = t.untouch();
                }
                // A lift ends the loop anyway, so the timeout is checked only while no point came
                // or the finger is still down. Since handle restarts the idle clock, the timeout
                // counts from the last point.
                if (!point || !t.untouch()) timedOut_ = fw_.CheckIdleTimeout();
            } while (!lifted && !timedOut_ && !quit_);
            if (quit_) break;
            // Undoes the ++question, so the same asked_ entry of order_ is asked again and ten
            // answered questions are still needed.
            if (!newQuestion) --question;  // nothing answered: the same question again
        }
    }

    // One point: the rules decide, the section carries out.
    bool handle(const ZoneTouch& t) {
        fw_.RestartIdleClock();
        // A point outside every zone, or in the quit zone, gives item 0.
        const QuizPoint point{.quit = t.inZone() && t.kind == kQuitKind,
                              .item = t.inZone() && t.kind == kItemKind ? t.value : 0,
                              .untouch = t.untouch()};
        const PointOutcome out = HandlePoint(point, asked_, highlighted_);
        quit_ = out.quit;
        // Actions run in the order HandlePoint lists them, so the clicks, touch stop and start,
        // answers and marker toggles happen in that sequence.
        for (const QuizAction& a : out.actions) {
            switch (a.kind) {
                case QuizAction::Click: fw_.sound.ClickSound(); break;
                case QuizAction::StopTouch: fw_.driver.StopTouch(); break;
                case QuizAction::Right: rightAnswer(); break;
                case QuizAction::Wrong: wrongAnswer(a.item); break;
                case QuizAction::StartTouch: fw_.driver.StartTouch(); break;
                case QuizAction::Toggle: toggle(a.item); break;
            }
        }
        return out.newQuestion;
    }

    void rightAnswer() {
        ++correct_;
        static constexpr std::array<std::string_view, 3> kPraise{"That is correct!", "Absolutely right!",
                                                                 "  You got it!"};
        // Jingle: 900 Hz for 100 ms, 100 ms of silence, 870 Hz for 100 ms, then 900 Hz at once for
        // 500 ms. The praise then stays 1.5 s before its 22 blocks are erased.
        write(155, 181, kPraise[random_.next(3)], kTextColour);
        Sound& s = fw_.sound;
        s.ToneOn(900);
        delay(100);
        s.ToneOff();
        delay(100);
        s.ToneOn(870);
        delay(100);
        s.ToneOn(900);
        delay(500);
        s.ToneOff();
        delay(1500);
        erase(128, 181, 22);
    }

    // What was touched, then where the asked item is, its marker blinking.
    void wrongAnswer(int touched) {
        static constexpr std::array<std::string_view, 3> kOops{"I believe that is", " Actually that's",
                                                               "  Oops! That's"};
        // First names the wrongly touched item, with a 700 ms 30 Hz buzz. After a pause, one of
        // three wordings names the asked item.
        write(152, 177, kOops[random_.next(3)], kTextColour);
        writeName(touched, 185);
        fw_.sound.ToneOn(30);
        delay(700);
        fw_.sound.ToneOff();
        delay(900);
        eraseMessages();
        switch (random_.next(3)) {
            case 0:
                writeName(asked_, 177);
                write(168, 185, "is over here", kTextColour);
                break;
            case 1:
                write(192, 177, "This is", kTextColour);
                writeName(asked_, 185);
                break;
            default:
                write(152, 177, "Close, but here's", kTextColour);
                writeName(asked_, 185);
                break;
        }
        // Thirty toggles 50 ms apart blink the asked item's marker for about 1.5 s, so the player
        // sees where it is.
        for (int i = 0; i < 30; ++i) {
            toggle(asked_);
            delay(50);
        }
        eraseMessages();
    }

    // The score: right answers at (76, 72), wrong ones at (209, 81), until a
    // touch or 200 ticks.
    void Score() {
        fw_.ShowPicture("MAPSCORE.PIC");
        fw_.driver.SetMode(kMenuMode);
        // Drawn after the picture, whose display would otherwise cover the counts. correct_ runs
        // 0-10, so the images used are 21-31 and 32-42.
        fw_.images.PutSetImage(76, 72, kOverlaySet, kRightCountImage + correct_, 0);
        fw_.images.PutSetImage(209, 81, kOverlaySet, kWrongCountImage + kQuestions - correct_, 0);
        fw_.RestartIdleClock();
        for (;;) {
            int16_t x = 0, y = 0;
            bool untouch = false;
            // Any raw touch, a lift included, leaves the score screen.
            if (fw_.ReadTouchRaw(x, y, untouch)) return;
            if (fw_.IdleTicks() > kScoreTicks) return;
        }
    }

    void toggle(int item) {
        const MapItem& it = map_->items[size_t(item - 1)];
        // markers_ tracks each item's lit state and returns the image number to draw for the
        // item's marker image.
        fw_.images.PutSetImage(it.markerX, it.markerY, kOverlaySet, markers_->Toggle(item, it.marker), 0);
    }

    void write(int x, int y, std::string_view text, int colour) {
        DrawStyledText(fw_.graph, x, y, text, {.colour = colour});
    }
    // `blocks` full blocks (code 219) in colour 0 over text.
    void erase(int x, int y, int blocks) { write(x, y, std::string(size_t(blocks), '\xDB'), kEraseColour); }
    // Clears both message lines, at y = 177 and y = 185, from x = 120.
    void eraseMessages() {
        erase(120, 177, 22);
        erase(120, 185, 22);
    }
    void writeName(int item, int y) {
        const std::string_view name = map_->items[size_t(item - 1)].name;
        write(MessageX(int(name.size())), y, name, kTextColour);
    }
    void delay(unsigned ms) { fw_.console.Delay(ms); }

    Framework& fw_;
    SectionScope& scope_;
    Random random_;
    std::optional<ZoneWindows> windows_;
    std::optional<MarkerToggles> markers_;
    const QuizMap* map_ = nullptr;
    std::vector<int> order_;
    // asked_ is a 1-based item number used as an index into map_->items after subtracting 1.
    // correct_ accumulates over the whole quiz.
    int asked_ = 0, highlighted_ = 0, correct_ = 0;
    bool quit_ = false, timedOut_ = false;
};

}  // namespace

void MapQuizSection(Framework& fw) { RunSection<MapQuiz>(fw); }

}  // namespace vt::vtshow
