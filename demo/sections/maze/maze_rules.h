// The maze's rules, apart from the screen's drawing and the driver: which
// colours are path, the on-path test, where a touch moves the walk to (the
// candidate), the straight walk that checks a long move, where footprints
// go, when the clock starts and the walk finishes, and the clock's text.
//
// A walk reads the screen and reports what it does through WalkEvents, so
// the section carries it out on the PC and a test on a made-up maze.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt::vtshow::maze {

struct Point {
    int x = 0, y = 0;
    bool operator==(const Point&) const = default;
};

// Directions of travel, as the footprints and markers are numbered.
enum Direction : int { kDown = 0, kLeft = 1, kUp = 2, kRight = 3 };

// Colours 0-4 and 15 are the path; 5-14 are walls.
constexpr bool IsPathColour(int colour) { return (colour >= 0 && colour <= 4) || colour == 15; }

// Moves of at most this many pixels in each axis are checked at their end;
// longer ones by a straight walk along the line, kWalkStep pixels a step.
inline constexpr int kHop = 8;
inline constexpr int kWalkStep = 3;
// A coordinate that moves less than this stays where it was.
inline constexpr int kJitter = 3;
// Footprints are more than this apart in x or y.
inline constexpr int kFootprintSpacing = 12;

// The screen as the walk reads it.
class MazeScreen {
public:
    virtual int colourAt(int x, int y) = 0;

protected:
    ~MazeScreen() = default;
};

// Travelling across (left or right), the pixels two above and two below
// must be path; travelling up or down, the pixels two to each side.
bool OnPath(MazeScreen& screen, Point at, int direction);

// Where a touch at `point` moves the walk from `previous`: each coordinate
// that moved less than kJitter keeps the previous one. `moved` when either
// coordinate changed.
struct Candidate {
    Point at;
    bool moved = false;
};
Candidate CandidateFor(Point point, Point previous);

// The positions of a straight walk from `from` to `to`: max(|dx|, |dy|)
// div kWalkStep steps of kWalkStep pixels along the major axis, the minor
// axis following the line (Bresenham, a pixel at a time as the error
// demands).
std::vector<Point> StraightWalkSteps(Point from, Point to);

// A footprint for a step taken at `at` from `previous`, the step toggle
// already flipped: across when |dy| < |dx|, else up or down; the print lies
// three pixels behind the finger and two to the side the toggle picks.
struct Footprint {
    int direction = kDown;
    Point at;  // the image's top-left pixel
};
Footprint PlaceFootprint(Point at, Point previous, bool toggle);

// The clock for `elapsed` ticks: minutes, ":" (": " before a one-digit
// second), seconds, "." and the tick count's last digit; "9:59.9" from ten
// minutes on, however long.
std::string ClockText(uint32_t elapsed);

// What a walk does besides moving.
class WalkEvents : public MazeScreen {
public:
    // The finger left the start corner: the clock starts.
    virtual void ClockStarted() = 0;
    // A footstep's sound: `kind` of the zone (a bridge's sounds differ) and
    // the step toggle as it was before the step.
    virtual void FootstepSound(int kind, bool toggle) = 0;
    // Footprint image `image` with its top-left pixel at `at`.
    virtual void PutFootprint(int image, Point at) = 0;
    // The goal corner is reached: the clock stops.
    virtual void Finished() = 0;

protected:
    ~WalkEvents() = default;
};

// One walk through the maze, from a start point on.
class MazeWalk {
public:
    explicit MazeWalk(WalkEvents& events) : events_(events) {}

    // A new run: direction down, toggle clear, no footprint, the clock not
    // started, nothing finished, the walk at `start`.
    void Reset(Point start);

    enum class Move { Stayed, Accepted, Refused };
    // A touch point of zone kind `kind`: its candidate, accepted when it
    // is on the path and either within kHop of the previous position in
    // both axes or reached by a successful straight walk; then a footstep
    // there and the walk moves on. Refused: the walk stays (a straight walk
    // may have left footprints and moved the previous position), and the
    // caller interrupts it.
    Move Touch(Point point, int kind);
    // After an interruption the walk goes on from its current position.
    void Resume() { previous_ = current_; }

    Point current() const { return current_; }
    Point previous() const { return previous_; }
    int direction() const { return direction_; }
    bool started() const { return started_; }
    bool finished() const { return finished_; }

private:
    void Footstep(Point at, int kind);
    bool StraightWalk(Point to);

    WalkEvents& events_;
    Point current_, previous_;
    int direction_ = kDown;
    bool toggle_ = false, started_ = false, finished_ = false;
    std::optional<Point> lastFootprint_;
};

}  // namespace vt::vtshow::maze
