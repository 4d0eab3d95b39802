// The map quiz's rules, apart from the screen and the driver: which map a
// touch on the map menu chooses, the order of the questions, what a point
// does during a question (the lit marker, clicks, the answer), how a
// marker's image alternates, and where a name is centred.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "demo/sections/maps/map_items.h"
#include "lib/runtime/random.h"

namespace vt::vtshow::maps {

// The map menu: left of the middle column the United States, right of it
// Europe, the column itself nothing.
enum class MapChoice : uint8_t { None, UnitedStates, Europe };
MapChoice ChooseMap(int x);

// Items 1 ... n shuffled: for k = 1 ... n, item k's place swapped with
// place random(n) + 1. Question q asks for order[q - 1].
std::vector<int> QuestionOrder(int n, Random& random);

// What the driver's zone search made of a point.
struct QuizPoint {
    bool quit = false;  // in the quit zone
    int item = 0;       // the item zone's value; 0 in no zone
    bool untouch = false;
};

// What the section does for a point, in order.
struct QuizAction {
    enum Kind : uint8_t {
        Click,       // the touch click
        StopTouch,   // the driver's touch input off while the answer plays
        Right,       // the right-answer routine
        Wrong,       // the wrong-answer routine for `item`, the item touched
        StartTouch,  // and on again
        Toggle,      // the marker toggle of `item`
    } kind;
    int item = 0;
    bool operator==(const QuizAction&) const = default;
};

struct PointOutcome {
    // False only when the point touched nothing and nothing was lit: the
    // question loop keeps the untouch's value, so a lift that answers
    // nothing asks the same question again.
    bool newQuestion = false;
    bool quit = false;
    std::vector<QuizAction> actions;
};

// One point of a question asking for item `asked`; `highlighted` is the
// item whose marker is lit (0 none) and follows the finger. A new item under
// the finger clicks, lights its marker and puts out the previous one; off
// every item the lit one stands in, so lifting beside the map answers with
// it; the untouch answers (a wrong answer puts the touched marker back
// before the lit one moves on); with nothing lit it answers nothing.
PointOutcome HandlePoint(const QuizPoint& point, int asked, int& highlighted);

// The markers' images: a set flag shows the normal image, so toggling puts
// the lit one (image + 10) and clears it, and the next toggle puts the
// normal one back. All set at the start of a quiz.
class MarkerToggles {
public:
    explicit MarkerToggles(int items) : set_(size_t(items) + 1, true) {}
    // The image item `item` (1-n) shows after its toggle.
    int Toggle(int item, int normalImage);
    bool showsNormal(int item) const { return set_[size_t(item)]; }

private:
    std::vector<bool> set_;
};

// Text positions for a name of `length` characters in the 8x8 font: the
// question line and the message lines.
constexpr int QuestionX(int length) { return 8 * (19 - length / 2); }
constexpr int MessageX(int length) { return 8 * (27 - length / 2); }

// The question: one of "Identify", " Locate", " Touch", a blank, the name.
std::string QuestionText(int verb, std::string_view name);

}  // namespace vt::vtshow::maps
