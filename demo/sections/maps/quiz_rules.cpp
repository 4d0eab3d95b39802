/*
 * Pure quiz rules with no screen access: a menu column picks a map, a shuffle orders the
 * questions, a point becomes an ordered list of actions for the caller to carry out, and a flag
 * per item flips marker images. Only HandlePoint keeps state across calls, and it does so through
 * the caller's `highlighted`, which must carry over from one point to the next within a question.
 */
#include "demo/sections/maps/quiz_rules.h"

#include <array>
#include <utility>

namespace vt::vtshow::maps {

MapChoice ChooseMap(int x) {
    if (x < 160) return MapChoice::UnitedStates;
    if (x > 160) return MapChoice::Europe;
    // Exactly x == 160 fails both tests above and chooses nothing.
    return MapChoice::None;
}

std::vector<int> QuestionOrder(int n, Random& random) {
    std::vector<int> order(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) order[size_t(k)] = k + 1;
    // Each place k in turn is swapped with a place the generator picks, so the result stays a
    // permutation of 1 ... n.
    for (int k = 0; k < n; ++k) std::swap(order[size_t(k)], order[random.next(uint32_t(n))]);
    return order;
}

PointOutcome HandlePoint(const QuizPoint& point, int asked, int& highlighted) {
    PointOutcome out;
    if (point.quit) {
        out.newQuestion = out.quit = true;
        out.actions.push_back({QuizAction::Click});
        return out;
    }
    int touched = point.item;
    if (touched != 0 && touched != highlighted) out.actions.push_back({QuizAction::Click});
    if (touched == 0) touched = highlighted;
    if (touched == 0) return out;
    if (point.untouch) {
        out.actions.push_back({QuizAction::StopTouch});
        if (touched == asked) {
            out.actions.push_back({QuizAction::Right, touched});
        } else {
            out.actions.push_back({QuizAction::Wrong, touched});
            out.actions.push_back({QuizAction::Toggle, touched});
        }
        out.actions.push_back({QuizAction::StartTouch});
    }
    if (touched != highlighted) {
        if (highlighted != 0) out.actions.push_back({QuizAction::Toggle, highlighted});
        highlighted = touched;
        out.actions.push_back({QuizAction::Toggle, touched});
    }
    out.newQuestion = true;
    return out;
}

int MarkerToggles::Toggle(int item, int normalImage) {
    const bool wasSet = set_[size_t(item)];
    set_[size_t(item)] = !wasSet;
    // Example: normal image 3 with the flag set gives 13 and clears it, and the next call gives 3.
    return wasSet ? normalImage + 10 : normalImage;
}

std::string QuestionText(int verb, std::string_view name) {
    static constexpr std::array<std::string_view, 3> kVerbs{"Identify", " Locate", " Touch"};
    return std::string(kVerbs[size_t(verb)]) + " " + std::string(name);
}

}  // namespace vt::vtshow::maps
