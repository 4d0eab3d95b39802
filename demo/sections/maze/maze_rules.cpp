/*
 * Walking rules for the maze that only read colours and report through WalkEvents, never drawing.
 * A touch goes through CandidateFor, then OnPath at the candidate, then either the short-hop test
 * or StraightWalk along StraightWalkSteps, and only then Footstep. Footstep spaces the prints,
 * starts the clock once, flips the step toggle, takes the travel direction from PlaceFootprint and
 * marks the finish. Direction, toggle, last print and previous position carry over between
 * touches, and Reset sets them before a walk's first Touch.
 */
#include "demo/sections/maze/maze_rules.h"

#include <cstdlib>

#include "demo/sections/maze/maze_layout.h"

namespace vt::vtshow::maze {

namespace {

constexpr int kSide = 2;    // the on-path test's reach, and a print's side step
constexpr int kBehind = 3;  // how far a print lies behind the finger
// Sixty seconds at the 18.2 ticks a second that the seconds formula uses: 60 × 18.2 = 1092.
constexpr uint32_t kTicksPerMinute = 1092;

}  // namespace

bool OnPath(MazeScreen& screen, Point at, int direction) {
    // Only the two probes are read, never the point itself.
    if (direction == kLeft || direction == kRight)
        return IsPathColour(screen.colourAt(at.x, at.y - kSide)) && IsPathColour(screen.colourAt(at.x, at.y + kSide));
    return IsPathColour(screen.colourAt(at.x - kSide, at.y)) && IsPathColour(screen.colourAt(at.x + kSide, at.y));
}

Candidate CandidateFor(Point point, Point previous) {
    Candidate c{previous, false};
    if (std::abs(point.x - previous.x) >= kJitter) {
        c.at.x = point.x;
        c.moved = true;
    }
    if (std::abs(point.y - previous.y) >= kJitter) {
        c.at.y = point.y;
        c.moved = true;
    }
    return c;
}

std::vector<Point> StraightWalkSteps(Point from, Point to) {
    const int dx = to.x - from.x, dy = to.y - from.y;
    // Ties go to x, so the (9, 9) diagonal steps along x with y following.
    const bool acrossMajor = std::abs(dx) >= std::abs(dy);
    const int major = acrossMajor ? std::abs(dx) : std::abs(dy);
    const int minor = acrossMajor ? std::abs(dy) : std::abs(dx);
    const int majorSign = (acrossMajor ? dx : dy) < 0 ? -1 : 1;
    const int minorSign = (acrossMajor ? dy : dx) < 0 ? -1 : 1;
    std::vector<Point> steps;
    steps.reserve(size_t(major / kWalkStep));
    int along = 0, aside = 0, error = 0;
    // Integer division drops a remainder shorter than a step: (0,0) to (8,0) ends at (6,0), and a
    // move of 2 pixels gives no steps.
    for (int k = 0; k < major / kWalkStep; ++k) {
        along += kWalkStep * majorSign;
        error += kWalkStep * minor;
        // The minor axis rounds to the line: a pixel at a time while the
        // error is half a major step or more.
        while (2 * error >= major) {
            aside += minorSign;
            error -= major;
        }
        steps.push_back(acrossMajor ? Point{from.x + along, from.y + aside} : Point{from.x + aside, from.y + along});
    }
    return steps;
}

Footprint PlaceFootprint(Point at, Point previous, bool toggle) {
    const int dx = at.x - previous.x, dy = at.y - previous.y;
    Footprint f{kDown, at};
    const int side = toggle ? kSide : -kSide;
    // A tie between |dx| and |dy|, no movement included, counts as vertical: from (95,95) to
    // (100,100) with the toggle clear, the print faces down at (98,97).
    if (std::abs(dy) < std::abs(dx)) {
        f.direction = dx <= 0 ? kLeft : kRight;
        f.at.x += dx <= 0 ? kBehind : -kBehind;
        f.at.y += side;
    } else {
        f.direction = dy <= 0 ? kUp : kDown;
        f.at.y += dy <= 0 ? kBehind : -kBehind;
        f.at.x += side;
    }
    return f;
}

std::string ClockText(uint32_t elapsed) {
    // Minutes are not taken modulo 60: past the hour the clock stays full.
    if (elapsed / kTicksPerMinute >= 10) return "9:59.9";
    const uint32_t minutes = elapsed / kTicksPerMinute;
    // elapsed / 18.2 in whole numbers.
    const uint32_t seconds = elapsed * 10 / 182 % 60;
    return std::to_string(minutes) + (seconds > 9 ? ":" : ": ") + std::to_string(seconds) + "." +
           std::to_string(elapsed % 10);
}

// ---- The walk ----------------------------------------------------------------

void MazeWalk::Reset(Point start) {
    current_ = previous_ = start;
    direction_ = kDown;
    toggle_ = started_ = finished_ = false;
    lastFootprint_.reset();
}

MazeWalk::Move MazeWalk::Touch(Point point, int kind) {
    const Candidate c = CandidateFor(point, previous_);
    if (!c.moved) return Move::Stayed;
    const bool hop = std::abs(c.at.x - previous_.x) <= kHop && std::abs(c.at.y - previous_.y) <= kHop;
    // The end is probed with the direction of the last print. The straight walk runs only when the
    // end is on the path and the move is not a hop. It moves previous_ as it goes, so the Footstep
    // below faces the way from the last walked footstep.
    if (!OnPath(events_, c.at, direction_) || !(hop || StraightWalk(c.at))) return Move::Refused;
    Footstep(c.at, kind);
    current_ = previous_ = c.at;
    return Move::Accepted;
}

// Every step after the first on the path, a footstep (of the ordinary
// kind) at every third, where the previous position moves.
bool MazeWalk::StraightWalk(Point to) {
    const std::vector<Point> steps = StraightWalkSteps(previous_, to);
    for (size_t k = 1; k <= steps.size(); ++k) {
        const Point at = steps[k - 1];
        // The first step is not probed, and Footstep can change the probing direction partway
        // through the walk.
        if (k > 1 && !OnPath(events_, at, direction_)) return false;
        if (k % 3 == 0) {
            Footstep(at, kPathKind);
            // The next print's direction, and the rest of this walk, are measured from this step.
            previous_ = at;
        }
    }
    return true;
}

void MazeWalk::Footstep(Point at, int kind) {
    // Spacing is measured from the last print, which lies 3 pixels behind the finger that made it.
    // In 6-pixel moves the finger is 9 and then 15 pixels from it, so every second move prints.
    const bool farEnough = !lastFootprint_ || std::abs(at.x - lastFootprint_->x) > kFootprintSpacing ||
                           std::abs(at.y - lastFootprint_->y) > kFootprintSpacing;
    if (farEnough) {
        if (!started_ && LeavesStartCorner(at.x, at.y)) {
            started_ = true;
            events_.ClockStarted();
        }
        events_.FootstepSound(kind, toggle_);
        // The sound receives the toggle as it was and the print receives it flipped, so prints
        // alternate sides.
        toggle_ = !toggle_;
        const Footprint print = PlaceFootprint(at, previous_, toggle_);
        direction_ = print.direction;
        events_.PutFootprint(kFootprintImage + direction_, print.at);
        lastFootprint_ = print.at;
        // The goal test below then uses the print's position, 3 pixels behind the finger; when
        // nothing is printed it uses the finger's.
        at = print.at;
    }
    if (!finished_ && InGoalCorner(at.x, at.y)) {
        finished_ = true;
        events_.Finished();
    }
}

}  // namespace vt::vtshow::maze
