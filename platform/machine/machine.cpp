#include "platform/machine/machine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace vt {

namespace {

// Restores IF and the delivery depth however a routine leaves.
struct InterruptFrame {
    bool& flag;
    bool saved;
    explicit InterruptFrame(bool& f) : flag(f), saved(f) { flag = false; }
    ~InterruptFrame() { flag = saved; }
};

std::string hex2(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", n & 0xFF);
    return buf;
}

// Realtime: virtual time has run ahead of the wall clock by more than a
// little (a program that only polls, or a busy x86 loop).
bool aheadOfWallClock(Nanos now, Nanos anchorVirtual, std::chrono::steady_clock::time_point anchorWall) {
    auto ahead = std::chrono::nanoseconds(now - anchorVirtual) - (std::chrono::steady_clock::now() - anchorWall);
    return ahead > std::chrono::milliseconds(2);
}

}  // namespace

Machine::Machine()
    : pit_(sched_, [this](bool level) { pic_.setIrq(0, level); }), speaker_(sched_, pit_) {
    pic_.attach(ports_);
    pic_.initialise();
    ports_.claim(pit::kChannel0, 4, &pit_);
    ports_.claim(pit::kPortB, 1, &speaker_);
    installDefaultVectors();
}

void Machine::installDefaultVectors() {
    // Like a BIOS before anything hooks them: software vectors return at
    // once; hardware vectors acknowledge the controller so a stray request
    // cannot block lower priorities. Vectors 60h-67h are left null for users.
    // Each of these addresses holds an IRET, as a BIOS's do: what x86 code
    // reading them finds, and a block of one instruction for the processor
    // (which stops there for the native routine or the return).
    for (FarPtr at : {kDummyIret, kUnexpectedIrq, kX86Return}) mem_.romWrite(at.linear(), std::vector<uint8_t>{0xCF});
    registerRoutine(kDummyIret, [](Regs&) {});
    registerRoutine(kUnexpectedIrq, [this](Regs&) {
        if (pic_.master.isr() & (1u << pic::kCascadeLine)) ports_.out8(pic::kSlaveCommand, pic::kEoi);
        ports_.out8(pic::kMasterCommand, pic::kEoi);
    });
    for (int n = 0; n < 256; ++n) {
        bool hardware = (n >= 0x08 && n <= 0x0F) || (n >= 0x70 && n <= 0x77);
        if (n >= 0x60 && n <= 0x67) continue;
        setVector(uint8_t(n), hardware ? kUnexpectedIrq : kDummyIret);
    }
}

Machine::~Machine() {
    if (guest_.joinable()) {
        {
            std::unique_lock lk(mx_);
            stopRequested_ = true;
            guestTurn_ = true;
        }
        cv_.notify_all();
        guest_.join();
    }
}

void Machine::registerRoutine(FarPtr at, NativeRoutine fn) {
    routines_[at.linear()] = std::make_shared<NativeRoutine>(std::move(fn));
    if (x86_) x86_->routineAdded(at.linear());
}

void Machine::dropRoutines(uint32_t begin, uint32_t end) {
    routines_.erase(routines_.lower_bound(begin), routines_.lower_bound(end));
    if (x86_) x86_->routinesDropped(begin, end);
}

void Machine::fault(const std::string& message) { throw GuestFault(message); }

void Machine::attachX86(std::unique_ptr<X86Engine> cpu) {
    x86_ = std::move(cpu);
    if (x86_)
        for (auto& [linear, routine] : routines_) x86_->routineAdded(linear);
}

void Machine::runX86(Regs& r, FarPtr entry, FarPtr stack) {
    if (!x86_) fault("x86 code at " + toString(entry) + ", but this machine has no x86 processor");
    x86_->run(entry, r, stack, X86Engine::Entry::Call);
}

// A program's start is a fresh start for the empty-poll passes too: the
// program may have been started from inside a software interrupt (EXEC
// called by another program), and its own calls are passes of their own.
void Machine::startX86(Regs& r, FarPtr entry, FarPtr stack) {
    if (!x86_) fault("x86 code at " + toString(entry) + ", but this machine has no x86 processor");
    struct PassContext {
        Machine& m;
        int depth = m.passDepth_;
        uint64_t site = m.passSite_;
        bool polled = m.passPolled_, found = m.passFound_;
        ~PassContext() {
            m.passDepth_ = depth;
            m.passSite_ = site;
            m.passPolled_ = polled;
            m.passFound_ = found;
        }
    } saved{*this};
    passDepth_ = 0;
    x86_->run(entry, r, stack, X86Engine::Entry::Program);
}

Nanos Machine::nextStop() const {
    Nanos stop = std::min(sched_.nextEventTime(), timeLimit_);
    if (std::this_thread::get_id() == guestId_) stop = std::min(stop, sliceEnd_);
    return stop;
}

void Machine::instructionBoundary() {
    // Each slice of x86 code may hold a millisecond: a busy loop keeps
    // pace with the wall clock slice by slice, not in bursts.
    if (mode_ == ClockMode::Realtime && std::this_thread::get_id() == guestId_ &&
        aheadOfWallClock(sched_.now(), anchorVirtual_, anchorWall_))
        paceRealtime(sched_.now(), sched_.now());
    deliverInterrupts();
    checkpoint();
}

uint16_t Machine::flagsRoundTrip(uint16_t flags) {
    constexpr uint16_t kHighNibble = 0xF000, kIoplAndNt = 0x7000, kReservedOne = 0x0002;
    flags |= kReservedOne;
    if (processor_ < 286) return flags | kHighNibble;
    if (processor_ == 286) return flags & ~kHighNibble;
    return uint16_t((flags & ~kHighNibble) | (flags & kIoplAndNt));
}

void Machine::callRoutine(FarPtr at, Regs& r, const char* how, int n) {
    auto it = routines_.find(at.linear());
    if (it == routines_.end() && x86_ && !at.isNull()) {
        // x86 code: it runs on the stack the caller recorded, or on the
        // machine's own when native code recorded none.
        FarPtr stack = ss == 0 && sp == 0 ? kX86CallStack : FarPtr(ss, sp);
        x86_->run(at, r, stack, X86Engine::Entry::Call);
        return;
    }
    if (it == routines_.end()) {
        std::string what = std::string(how) + (n >= 0 ? " " + hex2(n) + "h" : "");
        fault(what + " went to " + toString(at) + ", where there is no code");
    }
    auto keep = it->second;  // the routine may drop itself (a resident program leaving)
    (*keep)(r);
}

// One software interrupt or far call. The outermost one made by program code
// (not by a hardware interrupt routine) is a pass: it ends as an empty poll
// or as activity.
class Machine::Pass {
public:
    // `site`: which call this is, the same for the same call of a loop.
    Pass(Machine& m, uint64_t site)
        : m_(m), outer_(m.passDepth_ == 0 && m.deliveryDepth_ == 0), before_(m.activity_) {
        ++m_.passDepth_;
        if (outer_) {
            m_.passPolled_ = false;
            m_.passFound_ = false;
            m_.passSite_ = site;
        }
    }
    ~Pass() { leave(); }
    Pass(const Pass&) = delete;
    Pass& operator=(const Pass&) = delete;

    // The routine has returned: may jump the clock (and so throw a halt),
    // which is why this is not left to the destructor.
    void finish() {
        leave();
        if (outer_) m_.endPass(before_);
    }

private:
    void leave() {
        if (open_) --m_.passDepth_;
        open_ = false;
    }
    Machine& m_;
    bool outer_;
    uint64_t before_;
    bool open_ = true;
};

namespace {

// The site of a pass: the interrupt or the far call's target, and AX (the
// function it asks for). A tick read outside any call is site 0.
constexpr uint64_t kInterruptSite = 1ull << 40, kFarCallSite = 2ull << 40, kDirectPollSite = 0;
uint64_t interruptSite(uint8_t n, uint16_t ax) { return kInterruptSite | uint64_t(n) << 16 | ax; }
uint64_t farCallSite(FarPtr target, uint16_t ax) { return kFarCallSite | uint64_t(target.linear()) << 16 | ax; }

}  // namespace

void Machine::intr(uint8_t n, Regs& r) {
    yield();
    Pass pass(*this, interruptSite(n, r.ax));
    {
        InterruptFrame frame(if_);
        callRoutine(vector(n), r, "INT", n);
    }
    pass.finish();
}

void Machine::farCall(FarPtr target, Regs& r) {
    yield();
    Pass pass(*this, farCallSite(target, r.ax));
    callRoutine(target, r, "far call", -1);
    pass.finish();
}

void Machine::endPass(uint64_t activityBefore) {
    if (passFound_) {
        awaited_ = passSite_;
        awaitRefusedAt_.reset();
    }
    bool empty = passPolled_ && !passFound_ && activity_ == activityBefore;
    passPolled_ = false;
    passFound_ = false;
    if (empty)
        emptyPoll(passSite_);
    else
        noteActivity();
}

void Machine::idlePoll() {
    if (deliveryDepth_ > 0) return;
    if (passDepth_ > 0)
        passPolled_ = true;
    else
        emptyPoll(kDirectPollSite);
}

void Machine::pollFound() {
    if (deliveryDepth_ == 0 && passDepth_ > 0) passFound_ = true;
}

void Machine::emptyPoll(uint64_t site) {
    // The awaited call back empty after the round had gone by without news:
    // the whole loop has found nothing.
    bool roundDone = false;
    if (awaited_ && (*awaited_ == site || (awaitRefusedAt_ && *awaitRefusedAt_ != sched_.deviceEventsRun()))) {
        roundDone = *awaited_ == site && awaitRefusedAt_.has_value();
        awaited_.reset();
        awaitRefusedAt_.reset();
    }
    if (idleJumps_ && idleArmed_ && armedAt_ == activity_) {
        if (site != armedSite_ && !roundDone) return;  // another poll of the same round
        if (!awaited_) {
            idleJump();
            return;
        }
        if (!awaitRefusedAt_) awaitRefusedAt_ = sched_.deviceEventsRun();
    }
    idleArmed_ = true;
    armedAt_ = activity_;
    armedSite_ = site;
}

// The program polls and nothing changes until a device event: go there.
// With no event at all, only the slice end (guest thread) or the time limit
// can end the wait; on the host thread without a limit there is nowhere to
// go, and the poll has already paid its yield.
void Machine::idleJump() {
    Nanos next = sched_.nextEventTime();
    if (next == UINT64_MAX && timeLimit_ == UINT64_MAX && std::this_thread::get_id() != guestId_) return;
    advance(next);
}

void Machine::deliverInterrupts() {
    while (if_ && pic_.pending()) {
        auto v = pic_.acknowledge();
        if (!v) break;
        // Between two x86 instructions the routine starts with the
        // interrupted code's registers, as on the processor.
        Regs r = x86_ && x86_->active() ? x86_->liveRegs() : Regs{};
        InterruptFrame frame(if_);
        ++deliveryDepth_;
        struct Depth {
            int& d;
            ~Depth() { --d; }
        } depth{deliveryDepth_};
        noteActivity();
        ++interruptsDelivered_;
        callRoutine(vector(*v), r, "hardware interrupt", *v);
    }
}

void Machine::post(std::function<void()> fn) {
    {
        std::lock_guard lk(postMx_);
        posted_.push_back(std::move(fn));
        postedPending_ = true;
    }
    postCv_.notify_all();
    if (postListener_) postListener_();
}

void Machine::setPostListener(std::function<void()> listener) { postListener_ = std::move(listener); }

void Machine::runPosted() {
    std::deque<std::function<void()>> work;
    {
        std::lock_guard lk(postMx_);
        work.swap(posted_);
        postedPending_ = false;
    }
    if (work.empty()) return;
    // Host work is activity in itself; the calls it makes are not passes of
    // the program.
    noteActivity();
    ++passDepth_;
    struct Depth {
        int& d;
        ~Depth() { --d; }
    } depth{passDepth_};
    for (auto& fn : work) fn();
}

void Machine::yield() {
    sched_.advanceTo(sched_.now() + yieldCost_);
    deliverInterrupts();
    checkpoint();
}

void Machine::advance(Nanos target) {
    if (timeLimit_ < target) target = timeLimit_;
    Nanos wanted = target;  // where the guest goes if the slice does not end first
    if (std::this_thread::get_id() == guestId_ && sliceEnd_ < target) target = sliceEnd_;
    // Work already waiting (posted by the host, or an interrupt a device
    // raised outside a clock event) is taken before time jumps ahead.
    bool waiting = postedPending_ || (if_ && pic_.pending());
    if (waiting || target <= sched_.now()) target = sched_.now() + yieldCost_;
    if (mode_ == ClockMode::Realtime) target = std::max(paceRealtime(target, wanted), sched_.now() + yieldCost_);
    sched_.advanceTo(target);
    deliverInterrupts();
    checkpoint();
}

// A program that waits or delays on purpose spends time as it asks; empty
// polls around it do not jump past that.
void Machine::idle() {
    noteActivity();
    advance(sched_.nextEventTime());
}

void Machine::waitForInput() {
    batchTimerTicks();
    idle();
}

// In fast mode, when the next events are only the timer's ticks and the
// BIOS alone counts them, every tick but the last before the next other
// event (or the slice's end) is handed to the BIOS at once: nothing runs
// between them that could see the difference. Realtime keeps each tick at
// its wall-clock time.
void Machine::batchTimerTicks() {
    if (mode_ != ClockMode::Fast || !tickBatcher_ || !if_ || deliveryDepth_ > 0) return;
    if (postedPending_ || pic_.pending() || pic_.master.isr() || pic_.slave.isr() || (pic_.master.imr() & 1)) return;
    const Timer& tick = pit_.channel0Timer();
    if (!tick.armed() || sched_.nextEventTime() != tick.when()) return;
    Nanos limit = std::min(sched_.nextEventTimeBesides(tick), timeLimit_);
    if (std::this_thread::get_id() == guestId_) limit = std::min(limit, sliceEnd_);
    if (limit == UINT64_MAX) return;  // nothing ends the wait: tick on one at a time
    uint64_t periods = pit_.channel0PeriodsBefore(limit);
    if (periods < 2) return;
    if (tickBatcher_(periods - 1)) pit_.skipChannel0Periods(periods - 1);
}

void Machine::delay(Nanos ns) {
    noteActivity();
    Nanos end = sched_.now() + ns;
    while (sched_.now() < end) advance(std::min(sched_.nextEventTime(), end));
}

void Machine::setClockMode(ClockMode mode) {
    mode_ = mode;
    anchorToWallClock();
}

void Machine::followWallClockFromNow() {
    if (mode_ == ClockMode::Realtime) anchorToWallClock();
}

void Machine::anchorToWallClock() {
    anchorVirtual_ = sched_.now();
    anchorWall_ = std::chrono::steady_clock::now();
}

int Machine::addHostInputPoll(std::function<void()> poll) {
    std::lock_guard lk(inputPollsMx_);
    inputPolls_.emplace_back(nextInputPoll_, std::move(poll));
    return nextInputPoll_++;
}

void Machine::removeHostInputPoll(int id) {
    std::lock_guard lk(inputPollsMx_);
    std::erase_if(inputPolls_, [id](const auto& p) { return p.first == id; });
}

bool Machine::pollHostInput() {
    {
        std::lock_guard lk(inputPollsMx_);
        for (auto& [id, poll] : inputPolls_) poll();
    }
    return postedPending_;
}

Nanos Machine::paceRealtime(Nanos target, Nanos wanted) {
    wanted = std::max(wanted, target);
    using namespace std::chrono;
    for (;;) {
        // Observers due on the way (the audio mixer feeding the host's sound
        // device) run while the guest waits, each once the wall clock has
        // reached its time. A waiting machine wakes for them only when the
        // next one is kObserverLateness late, and then runs every one due: a
        // sounding machine wakes for its sound a few times a frame, not for
        // every block. The guest itself moves on only at the target, as it
        // would without them.
        const Nanos observer = sched_.nextObserverTime();
        if (observer < target && wallTimeOf(observer) <= steady_clock::now()) {
            sched_.advanceTo(observer);
            continue;
        }
        const Nanos late = observer < UINT64_MAX - kObserverLateness ? observer + kObserverLateness : observer;
        const Nanos until = std::min(late, target);
        if (wallTimeOf(until) <= steady_clock::now()) break;
        if (auto woke = sleepUntil(until, std::min(late, wanted), target, wanted))
            return std::max(sched_.now(), std::min(*woke, target));
        // The wall clock may not be there yet: a host that slept for us woke early.
    }
    auto wallNow = steady_clock::now();
    // The wall clock stands at or past the target (the sleep ended, or the
    // host held the machine up): input that reached the host meanwhile is
    // handled before virtual time moves past the instant it arrived.
    if (pollHostInput()) return sched_.now();
    if (wallNow - wallTimeOf(target) > milliseconds(200)) {
        // The host fell behind (a pause, a slow step): do not race to catch up.
        anchorVirtual_ = target;
        anchorWall_ = wallNow;
    }
    return target;
}

// Sleeps until the wall clock reaches virtual time `until`, but wakes early
// for posted work (a key, a byte from a host device): then the virtual time
// the wall clock stands at, so the work is handled in time. A host that
// sleeps for the machine (runAwakeUntil) does it instead, until `hostUntil`
// (past `until` when only a slice end stands in the way: that is the host's
// own business); it may have posted work or moved the slice end when it
// calls again, which moves `target` too.
std::optional<Nanos> Machine::sleepUntil(Nanos until, Nanos hostUntil, Nanos& target, Nanos wanted) {
    using namespace std::chrono;
    bool woken = false;
    if (handBackAsleep_ && std::this_thread::get_id() == guestId_) {
        asleepUntil_ = wallTimeOf(hostUntil);
        asleep_ = true;
        handBackToHost();
        asleep_ = false;
        target = std::max(sched_.now(), std::min(wanted, sliceEnd_));
        woken = postedPending_;
    } else {
        std::unique_lock lk(postMx_);
        pacing_ = true;
        woken = postCv_.wait_until(lk, wallTimeOf(until), [this] { return postedPending_.load(); });
        pacing_ = false;
        progress_.fetch_add(1, std::memory_order_relaxed);
    }
    if (!woken) return std::nullopt;
    auto woke = duration_cast<nanoseconds>(steady_clock::now() - anchorWall_).count();
    return anchorVirtual_ + Nanos(std::max<int64_t>(0, woke));
}

Nanos Machine::wallNow() const {
    auto passed = std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - anchorWall_);
    return std::max(sched_.now(), anchorVirtual_ + Nanos(std::max<int64_t>(0, passed.count())));
}

std::chrono::steady_clock::time_point Machine::wallTimeOf(Nanos t) const {
    if (t >= UINT64_MAX / 4) return std::chrono::steady_clock::time_point::max();
    return anchorWall_ + std::chrono::nanoseconds(int64_t(t) - int64_t(anchorVirtual_));
}

void Machine::checkpoint() {
    progress_.fetch_add(1, std::memory_order_relaxed);
    if (postedPending_) runPosted();
    if (sched_.now() >= timeLimit_) {
        timeLimitHit_ = true;
        throw MachineHalt{MachineHalt::Reason::TimeLimit};
    }
    if (std::this_thread::get_id() != guestId_) return;
    if (stopRequested_) throw MachineHalt{};
    if (mode_ == ClockMode::Realtime) {
        // A program that only polls must not run ahead of the wall clock.
        static thread_local unsigned counter = 0;
        if ((++counter & 0xFF) == 0 && aheadOfWallClock(sched_.now(), anchorVirtual_, anchorWall_))
            paceRealtime(sched_.now(), sched_.now());
    }
    if (sched_.now() >= sliceEnd_) handBackToHost();
}



void Machine::handBackToHost() {
    std::unique_lock lk(mx_);
    guestTurn_ = false;
    cv_.notify_all();
    cv_.wait(lk, [this] { return guestTurn_; });
    if (stopRequested_) throw MachineHalt{};
}

void Machine::startGuest(std::function<void()> main) {
    guestDone_ = false;
    guest_ = std::thread([this, main = std::move(main)] {
        {
            std::unique_lock lk(mx_);
            cv_.wait(lk, [this] { return guestTurn_; });
        }
        try {
            if (!stopRequested_) main();
        } catch (const MachineHalt& h) {
            guestEndMessage_ = h.reason == MachineHalt::Reason::TimeLimit ? "time limit reached" : "stopped";
        } catch (const GuestFault& f) {
            guestEndMessage_ = std::string("guest fault: ") + f.what();
        } catch (const std::exception& e) {
            guestEndMessage_ = std::string("machine error: ") + e.what();
        }
        std::unique_lock lk(mx_);
        guestDone_ = true;
        guestTurn_ = false;
        cv_.notify_all();
    });
    guestId_ = guest_.get_id();
}

bool Machine::runUntil(Nanos t) {
    if (guestDone_ || !guest_.joinable()) return false;
    std::unique_lock lk(mx_);
    sliceEnd_ = t;
    handBackAsleep_ = false;
    guestTurn_ = true;
    cv_.notify_all();
    waitForGuest(lk);
    return !guestDone_;
}

Machine::SliceEnd Machine::runAwakeUntil(Nanos t) {
    if (guestDone_ || !guest_.joinable()) return SliceEnd::Finished;
    std::unique_lock lk(mx_);
    sliceEnd_ = t;
    handBackAsleep_ = mode_ == ClockMode::Realtime;
    guestTurn_ = true;
    cv_.notify_all();
    waitForGuest(lk);
    handBackAsleep_ = false;
    if (guestDone_) return SliceEnd::Finished;
    return asleep_ ? SliceEnd::Asleep : SliceEnd::Reached;
}

// Waits for the guest to hand back, looking in now and then whether it
// still reaches yield points.
void Machine::waitForGuest(std::unique_lock<std::mutex>& lk) {
    using namespace std::chrono;
    auto look = std::clamp(duration_cast<milliseconds>(stallLimit_ / 4), milliseconds(1), milliseconds(250));
    uint64_t seen = progress_.load(std::memory_order_relaxed);
    auto lastProgress = steady_clock::now();
    while (!cv_.wait_for(lk, look, [this] { return !guestTurn_; })) {
        uint64_t now = progress_.load(std::memory_order_relaxed);
        if (now != seen || pacing_) {
            seen = now;
            lastProgress = steady_clock::now();
        } else if (steady_clock::now() - lastProgress >= stallLimit_) {
            stalled();
        }
    }
}

void Machine::setRunningProgram(const std::string& name) {
    std::lock_guard lk(programMx_);
    runningProgram_ = name;
}

std::string Machine::runningProgram() {
    std::lock_guard lk(programMx_);
    return runningProgram_;
}

// The guest thread is stuck in code the host cannot interrupt: nothing can
// unwind it, so the process ends.
void Machine::stalled() {
    std::string name = runningProgram();
    std::string message = (name.empty() ? "the guest" : name) + " ran without a yield point";
    if (stallHandler_)
        stallHandler_(message);
    else
        std::fprintf(stderr, "vtpc: %s\n", message.c_str());
    std::fflush(stderr);
    std::_Exit(kStalledExitCode);
}

void Machine::stop() {
    std::unique_lock lk(mx_);
    stopRequested_ = true;
}

}  // namespace vt
