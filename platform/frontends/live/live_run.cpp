#include "platform/frontends/live/live_run.h"

#include <algorithm>
#include <thread>

#include "platform/frontends/headless/headless.h"

namespace vt {

namespace {

// More input than a person gives in a step: the rest is dropped.
constexpr size_t kMaxWaitingInput = 4096;

}  // namespace

LiveRun::LiveRun(Session& session, LiveOptions options) : session_(session), options_(std::move(options)) {
    if (!recording() && !options_.firstCommand.empty()) {
        session_.queueCommand(options_.firstCommand);
        firstCommandStart_ = session_.pc().machine().now();
    }
}

void LiveRun::queue(Input input) {
    if (!recording()) {
        std::visit(
            [this](const auto& in) {
                using T = std::decay_t<decltype(in)>;
                if constexpr (std::is_same_v<T, FingerInput>) {
                    if (in.down) session_.fingerDown(in.x, in.y, in.pressure);
                    else session_.fingerUp();
                } else if constexpr (std::is_same_v<T, KeyInput>) {
                    session_.pressKey(in.name);
                } else {
                    session_.typeText(in.bytes);
                }
            },
            input);
        return;
    }
    if (!started_) return;  // a script starts at the prompt
    // Moves within one step: only where the finger ends up counts.
    if (auto* f = std::get_if<FingerInput>(&input); f && f->down && !waiting_.empty())
        if (auto* last = std::get_if<FingerInput>(&waiting_.back()); last && last->down) {
            *last = *f;
            return;
        }
    if (waiting_.size() < kMaxWaitingInput) waiting_.push_back(std::move(input));
}

void LiveRun::fingerDown(double glassX, double glassY, int pressure) {
    queue(FingerInput{true, glassX, glassY, pressure});
}
void LiveRun::fingerUp() { queue(FingerInput{false, 0, 0, -1}); }
void LiveRun::pressKey(const std::string& name) {
    if (Session::isKeyName(name)) queue(KeyInput{name});
}
void LiveRun::typeText(const std::string& bytes) {
    if (!bytes.empty()) queue(TextInput{bytes});
}

// The next whole millisecond after the previous step that lies ahead of the
// machine and of the wall clock.
Nanos LiveRun::nextStep() const {
    Machine& m = session_.pc().machine();
    Nanos now = m.clockMode() == ClockMode::Realtime ? m.wallNow() : m.now();
    return mark_ + ((std::max(now, mark_) - mark_) / kMillisecond + 1) * kMillisecond;
}

LiveRun::Turn LiveRun::finished() {
    Turn t;
    t.finished = true;
    t.showPicture = true;
    t.wake = WallClock::now();
    return t;
}

void LiveRun::showIfDue(Turn& t, Nanos at) {
    if (session_.pictureGeneration() == shownGeneration_) return;
    Machine& m = session_.pc().machine();
    if (shownAt_ && at < *shownAt_ + options_.slice) {
        // Shown too soon after the last one: a frame after it.
        t.wake = std::min(t.wake, m.wallTimeOf(*shownAt_ + options_.slice));
        return;
    }
    t.showPicture = true;
    shownGeneration_ = session_.pictureGeneration();
    shownAt_ = at;
}

LiveRun::Turn LiveRun::run(Nanos step) {
    Machine& m = session_.pc().machine();
    Turn t;
    if (step == UINT64_MAX && asleepUntil_ && WallClock::now() < *asleepUntil_ && !m.workPosted()) {
        // The machine sleeps on: only the blink can change the picture, and
        // it is looked at as of now without waking the machine.
        Nanos at = m.wallNow();
        session_.pc().video().lookAt(at);
        t.wake = std::min(*asleepUntil_, m.wallTimeOf(session_.pc().nextBlinkChange()));
        showIfDue(t, at);
        return t;
    }
    asleepUntil_.reset();
    Nanos from = m.clockMode() == ClockMode::Realtime ? m.wallNow() : m.now();
    Machine::SliceEnd how = session_.runAwakeUntil(std::max(std::min(step, from + options_.slice), m.now()));
    if (how == Machine::SliceEnd::Finished) return finished();
    t.wake = WallClock::now();
    if (how == Machine::SliceEnd::Asleep) {
        asleepUntil_ = session_.sleepingUntil();
        t.wake = std::min({*asleepUntil_, m.wallTimeOf(step), m.wallTimeOf(session_.pc().nextBlinkChange())});
    }
    showIfDue(t, m.now());
    return t;
}

LiveRun::Turn LiveRun::turn() {
    if (session_.finished()) return finished();
    if (!marked_) {
        // The script runner's clock starts where the boot left the machine.
        marked_ = true;
        mark_ = session_.pc().machine().now();
    }
    if (recording() && !started_ && !stepTarget_) {
        // The script runner's beat: it looks for the prompt every step of
        // its own from the end of the boot.
        if (session_.atPrompt()) {
            started_ = true;
            if (!options_.firstCommand.empty()) {
                options_.log->command(options_.firstCommand);
                session_.queueCommand(options_.firstCommand);
            }
        } else {
            stepTarget_ = mark_ + kScriptStep;
        }
    }
    if (started_ && !stepTarget_ && !waiting_.empty()) stepTarget_ = nextStep();
    if (!stepTarget_) {
        Turn t = run(UINT64_MAX);
        keepFirstCommandRunning(t);
        return t;
    }

    Nanos from = mark_, target = *stepTarget_;
    Turn t = run(target);
    if (t.finished || session_.pc().machine().now() < target) return t;
    stepTarget_.reset();
    mark_ = session_.pc().machine().now();
    if (started_ && !waiting_.empty()) {
        options_.log->wait(target - from);
        std::optional<ScreenGrid> grid;
        for (const Input& input : waiting_) deliver(input, grid);
        waiting_.clear();
        t.wake = WallClock::now();
    }
    return t;
}

void LiveRun::keepFirstCommandRunning(Turn& t) {
    if (!options_.repeatFirstCommand || recording() || options_.firstCommand.empty() || t.finished ||
        !session_.atPrompt())
        return;
    Machine& m = session_.pc().machine();
    Nanos now = m.clockMode() == ClockMode::Realtime ? m.wallNow() : m.now();
    Nanos due = firstCommandStart_ + options_.restartSpacing;
    if (now < due) {
        t.wake = std::min(t.wake, m.wallTimeOf(due));
        return;
    }
    session_.queueCommand(options_.firstCommand);
    firstCommandStart_ = now;
    t.wake = WallClock::now();
}

void LiveRun::deliver(const Input& input, std::optional<ScreenGrid>& grid) {
    TouchLog& log = *options_.log;
    if (auto* k = std::get_if<KeyInput>(&input)) {
        log.key(k->name);
        session_.pressKey(k->name);
        return;
    }
    if (auto* t = std::get_if<TextInput>(&input)) {
        log.text(t->bytes);
        session_.typeText(t->bytes);
        return;
    }
    const FingerInput& f = std::get<FingerInput>(input);
    if (!f.down) {
        if (!fingerDown_) return;
        fingerDown_ = false;
        log.fingerUp();
        session_.fingerUp();
        return;
    }
    // The finger goes where the script will put it: the centre of a point.
    if (!grid) grid = screenGridOf(session_);
    auto [px, py] = grid->pointAt(f.x, f.y);
    GridPoint at{px, py};
    if (fingerDown_ && at == fingerAt_ && f.pressure == fingerPressure_) return;
    if (fingerDown_) log.fingerMoved(fingerAt_, at, f.pressure);
    else log.fingerDown(at, f.pressure);
    fingerDown_ = true;
    fingerAt_ = at;
    fingerPressure_ = f.pressure;
    auto [gx, gy] = grid->glassAt(px, py);
    session_.fingerDown(gx, gy, f.pressure);
}

void LiveRun::finish() {
    if (!recording()) return;
    VideoFrame picture;
    if (!started_) {
        session_.frame(picture);
        options_.log->end(picture, false);
        return;
    }
    waiting_.clear();
    // The script's last wait lets its last input land: up to a whole
    // millisecond after the last step, where the picture is taken, or past
    // the instant the machine ended (the shell's EXIT), which a replay's
    // wait stops at as the session did.
    Nanos target = 0;
    if (session_.finished()) {
        target = mark_ + ((session_.pc().machine().now() - mark_) / kMillisecond + 1) * kMillisecond;
    } else {
        target = stepTarget_.emplace(nextStep());
        for (Turn t = run(target); !t.finished && session_.pc().machine().now() < target; t = run(target))
            std::this_thread::sleep_until(t.wake);
    }
    options_.log->wait(target - mark_);
    session_.frame(picture);
    options_.log->end(picture, true);
}

}  // namespace vt
