// The virtual PC: memory, ports, the interrupt controllers and timer, the
// interrupt vector table with its native routines, and the one clock.
//
// Guest programs are native code that touches the machine through this
// class, or x86 code that an attached processor (X86Engine) runs over the
// same memory, ports and vectors. Hardware interrupts reach native code at
// yield points (port I/O, software interrupts, far calls, STI, delays and
// idles) and x86 code between two instructions, honouring IF, the PIC masks
// and priorities, so a native routine can be interrupted between two port
// accesses and nowhere else.
//
// A program that only waits (polling the keyboard, the touch driver or the
// tick) does not hold virtual time back: the services it polls report an
// empty poll (idlePoll), and when a second empty poll follows with nothing
// in between that could change what it sees, the clock jumps to the next
// device event instead of creeping forward a yield at a time.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unordered_set>

#include "platform/machine/clock.h"
#include "platform/machine/guest.h"
#include "platform/machine/memory.h"
#include "platform/machine/pic8259.h"
#include "platform/machine/pit8254.h"
#include "platform/machine/ports.h"
#include "platform/machine/regs.h"
#include "platform/machine/x86_engine.h"

namespace vt {

// Thrown at a yield point when the host stops the machine; it unwinds the
// whole guest side.
struct MachineHalt {
    enum class Reason { Stopped, TimeLimit } reason = Reason::Stopped;
};

enum class ClockMode { Fast, Realtime };

// The machine implements the guest's view of it (Guest) and adds what only
// the PC's assembly and the host side use.
class Machine final : public Guest {
public:
    Machine();
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Memory& mem() { return mem_; }
    PortBus& ports() { return ports_; }
    Scheduler& clock() { return sched_; }
    PicPair& pic() { return pic_; }
    Pit8254& pit() { return pit_; }
    SpeakerGate& speaker() { return speaker_; }
    Nanos now() const { return sched_.now(); }

    // ---- Interrupt vector table and native routines --------------------
    FarPtr vector(uint8_t n) const { return mem_.rdFar(FarPtr(0, uint16_t(n * 4))); }
    void setVector(uint8_t n, FarPtr p) {
        mem_.wrFar(FarPtr(0, uint16_t(n * 4)), p);
        vectorTargets_.insert(p.linear());
    }
    // Whether a vector was ever set to `linear` through setVector: a native
    // routine there is an interrupt routine, which x86 code chaining to it
    // expects to return as IRET does.
    bool everAVector(uint32_t linear) const { return vectorTargets_.count(linear) != 0; }

    // Makes `at` an entry point: calling that address runs `fn`.
    void registerRoutine(FarPtr at, NativeRoutine fn);
    bool hasRoutine(FarPtr at) const { return routines_.count(at.linear()) != 0; }
    // Forgets every routine whose entry lies in [begin, end) (linear).
    void dropRoutines(uint32_t begin, uint32_t end);

    // INT n: runs the routine the vector points at, with IF cleared for its
    // duration as the processor does; the routine may STI.
    void intr(uint8_t n, Regs& r);
    // CALL FAR to `target`.
    void farCall(FarPtr target, Regs& r);

    // Guest fault: throws GuestFault with the message.
    [[noreturn]] void fault(const std::string& message);

    // ---- x86 code (see Guest) -------------------------------------------
    void runX86(Regs& r, FarPtr entry, FarPtr stack);
    void startX86(Regs& r, FarPtr entry, FarPtr stack);

    // The processor that runs guest code found at an address with no native
    // routine (the PC's assembly attaches one; without it such a call is a
    // guest fault, as is a call through a null vector in any case).
    void attachX86(std::unique_ptr<X86Engine> cpu);
    X86Engine* x86() { return x86_.get(); }
    // Where native code that recorded no stack of its own (SS:SP 0:0) calls
    // x86 code: a small stack at the bottom of the BIOS segment.
    static constexpr FarPtr kX86CallStack{0xF000, 0x1000};
    // The far address a call into x86 code returns to (never executed).
    static constexpr FarPtr kX86Return{0xF000, 0xFF57};

    // ---- For the processor, between two x86 instructions ----------------
    // The instructions run since the last call took `ns`: due device events
    // run on the way; nothing is delivered and nothing unwinds here.
    void passTime(Nanos ns) { sched_.advanceTo(sched_.now() + ns); }
    // Where x86 code must stop next for the machine: the next device event,
    // the time limit or the slice's end.
    Nanos nextStop() const;
    // A boundary between instructions: the yield hooks run, pending
    // interrupts are delivered and the host's checks made (slice end, stop,
    // time limit), with no time of its own.
    void instructionBoundary();
    void setInterruptFlag(bool on) { if_ = on; }
    bool interruptRequested() { return pic_.pending(); }
    // Hardware interrupts delivered so far.
    uint64_t interruptsDelivered() const { return interruptsDelivered_; }

    // ---- Processor state that guest code can see --------------------------
    bool interruptsEnabled() const { return if_; }
    void cli() { if_ = false; }
    void sti() { if_ = true; yield(); }
    uint16_t flagsRoundTrip(uint16_t flags);
    // The processor the flags behave as: 86, 88, 186, 286, 386 or 486.
    void setProcessor(int cpu) { processor_ = cpu; }

    // ---- Ports (each access is a yield point) ----------------------------
    uint8_t in8(uint16_t port) { portAccess(); return ports_.in8(port); }
    void out8(uint16_t port, uint8_t v) { portAccess(); ports_.out8(port, v); }
    uint16_t in16(uint16_t port) { portAccess(); return ports_.in16(port); }
    void out16(uint16_t port, uint16_t v) { portAccess(); ports_.out16(port, v); }
    uint8_t in8WithoutYield(uint16_t port) { return ports_.in8(port); }
    void out8WithoutYield(uint16_t port, uint8_t v) { ports_.out8(port, v); }

    // ---- Time ----------------------------------------------------------
    // A yield point: costs `yieldCost` of virtual time, runs due device
    // events and delivers pending interrupts.
    void yield();
    // Nothing to do until something happens: jumps the clock to the next
    // device event (fast mode) or sleeps until it is due (realtime mode).
    void idle();
    // The same for a program waiting for input (a key); see setTickBatcher.
    void waitForInput();
    // Lets `ns` of virtual time pass (delay loops), delivering interrupts.
    void delay(Nanos ns);

    // A poll that found nothing: a key check with no key, GetPoint with no
    // point, a program reading the tick. Inside a software interrupt or far
    // call it marks that whole call (however deeply nested) as one empty
    // poll; outside one it is an empty poll by itself. When an empty poll
    // follows another with no activity in between (port I/O, a software
    // interrupt that was not an empty poll, a delivered hardware interrupt,
    // host work taken, a delay or idle), nothing the program could see has
    // changed since, so the clock jumps to the next device event, bounded by
    // the slice end, the time limit and, in realtime mode, the wall clock.
    // Ignored inside hardware interrupt routines.
    //
    // A loop may hold other calls besides the polls: after a call that found
    // something (pollFound), the program may be about to ask it again and
    // get more (a touch's end, timed by the service), so no jump is made
    // until that same call (the same interrupt or far call with the same AX)
    // has come back empty, or a device event has run since a jump was first
    // held back for it (a program that no longer asks).
    void idlePoll();
    // A poll inside a service that found something (GetPoint took a point).
    void pollFound();
    // Whether empty polls may jump the clock (the default). Off, every poll
    // costs its yields, as the same loop would on a PC: a reference to
    // compare the jumps against.
    void setIdleJumps(bool on) { idleJumps_ = on; }
    // Guest code runs inside a software interrupt or far call: a service,
    // whose own result decides whether it was an empty poll.
    bool inService() const { return passDepth_ > 0; }

    void setYieldCost(Nanos ns) { yieldCost_ = ns; }
    void setClockMode(ClockMode mode);
    ClockMode clockMode() const { return mode_; }
    // In realtime, virtual time goes on from its present at the wall clock's
    // pace from now, rather than catching up the wall-clock time that passed
    // while the host held the machine still (a front end with nobody
    // watching). In fast mode nothing follows the wall clock: no effect.
    void followWallClockFromNow();
    // Virtual time after which the machine halts with Reason::TimeLimit.
    void setTimeLimit(Nanos t) { timeLimit_ = t; }
    // In realtime, how late on the wall clock an observer may run while the
    // guest waits (the host's sound device keeps a longer cushion), so that
    // observers due close together share one wake-up.
    static constexpr Nanos kObserverLateness = 20 * kMillisecond;

    // ---- Running guest code on the guest thread --------------------------
    // Guest code runs on its own thread, but never at the same time as the
    // host: runUntil hands control over and waits until the guest reaches
    // `t`, finishes, or halts. Returns false once the guest has finished.
    void startGuest(std::function<void()> main);
    bool runUntil(Nanos t);
    bool runFor(Nanos d) { return runUntil(now() + d); }
    // How a slice handed to the guest by runAwakeUntil ended.
    enum class SliceEnd { Reached, Asleep, Finished };
    // Like runUntil, but in realtime the guest also hands back as soon as it
    // has nothing to do before a wall-clock instant (it would sleep until
    // then; sleepingUntil() tells when, its next event however far past the
    // slice end that lies): the caller sleeps instead, woken by its own
    // inputs as well, and calls again, and the guest goes on where it
    // stopped, having lost no virtual time. Work posted meanwhile is taken at
    // once; the slice end of the latest call is kept. Fast mode never sleeps.
    SliceEnd runAwakeUntil(Nanos t);
    std::chrono::steady_clock::time_point sleepingUntil() const { return asleepUntil_; }
    // Realtime: the virtual time the wall clock stands at now (at least the
    // machine's own now). Read while the guest is handed back.
    Nanos wallNow() const;
    // The wall-clock instant at which virtual time `t` is due in realtime.
    std::chrono::steady_clock::time_point wallTimeOf(Nanos t) const;
    bool guestFinished() const { return guestDone_; }
    // Requests a halt; the guest unwinds at its next yield point.
    void stop();
    // Why the guest ended, when it ended with a halt or an escaped fault.
    const std::string& guestEndMessage() const { return guestEndMessage_; }
    bool timeLimitHit() const { return timeLimitHit_; }

    // ---- The yield-point watchdog -------------------------------------------
    // Guest code must reach a yield point (port I/O, an interrupt, a poll, a
    // delay, a yield) every so often: that is where time passes and the host
    // can take control back. A guest that runs for `limit` of host time
    // without one cannot be stopped or unwound, so the host thread waiting
    // in runUntil reports it as "<NAME> ran without a yield point" through
    // the handler and then ends the process with kStalledExitCode. The
    // default handler prints the message on standard error; a front end's
    // handler can restore its terminal first. Sleeping to pace realtime mode
    // is not a stall.
    static constexpr int kStalledExitCode = 252;
    // The guest thread is busy on the host's behalf (an output waiting for
    // its reader): not a stall. Callable from any thread.
    void keepAlive() { progress_.fetch_add(1, std::memory_order_relaxed); }
    static constexpr std::chrono::milliseconds kDefaultStallLimit{10000};
    using StallHandler = std::function<void(const std::string& message)>;
    void setStallLimit(std::chrono::milliseconds limit) { stallLimit_ = limit; }
    void setStallHandler(StallHandler handler) { stallHandler_ = std::move(handler); }
    // The program running now, for that message; the DOS sets it when a
    // program starts and when it ends.
    void setRunningProgram(const std::string& name);
    std::string runningProgram();

    // Host-side work for the guest side (key presses, finger moves, ...):
    // queued from any thread and run on the guest side at the next yield.
    void post(std::function<void()> fn);
    // Called after every post, on the posting thread: a host that sleeps for
    // the machine (runAwakeUntil) wakes for work posted from elsewhere.
    void setPostListener(std::function<void()> listener);
    // Whether posted work waits for the guest side.
    bool workPosted() const { return postedPending_; }

    // Host input a bridge may not have taken yet (bytes waiting on a host
    // serial line while its reader thread did not get the processor). In
    // realtime, whenever the wall clock has reached the instant virtual
    // time is about to move to, the polls run first and whatever they post
    // is handled before time moves on: a catch-up after the host held the
    // machine up never passes input that was already there. A poll posts
    // what it finds; it may run on any thread. Returns an id for removal.
    int addHostInputPoll(std::function<void()> poll);
    void removeHostInputPoll(int id);

    // Who counts the timer's ticks when nothing else looks at them (the
    // BIOS, while its own routine serves IRQ 0 and nothing hooks the user
    // tick): takes `ticks` ticks at once, or refuses (false). A program
    // waiting for input in fast mode then passes the ticks before its next
    // device event in one step, delivering only the last as an interrupt;
    // what it, the BIOS and DOS see is what they would see tick by tick.
    using TickBatcher = std::function<bool(uint64_t ticks)>;
    void setTickBatcher(TickBatcher batcher) { tickBatcher_ = std::move(batcher); }

    // Where the default vectors point (ROM).
    static constexpr FarPtr kDummyIret{0xF000, 0xFF53};
    static constexpr FarPtr kUnexpectedIrq{0xF000, 0xFF55};

private:
    class Pass;
    void installDefaultVectors();
    void anchorToWallClock();
    void portAccess() {
        ++activity_;
        yield();
    }
    void noteActivity() { ++activity_; }
    void endPass(uint64_t activityBefore);
    void emptyPoll(uint64_t site);
    void idleJump();
    void batchTimerTicks();
    void advance(Nanos target);
    void deliverInterrupts();
    void runPosted();
    void checkpoint();        // slice end, halt and limit checks on the guest side
    void handBackToHost();
    // Waits for the wall clock to reach `target`; returns the virtual time
    // actually reached (earlier when posted work woke it).
    // `wanted`: where the guest would go if the slice did not end at `target`.
    Nanos paceRealtime(Nanos target, Nanos wanted);
    std::optional<Nanos> sleepUntil(Nanos until, Nanos hostUntil, Nanos& target, Nanos wanted);
    void callRoutine(FarPtr at, Regs& r, const char* how, int n);

    Memory mem_;
    PortBus ports_;
    Scheduler sched_;
    PicPair pic_;
    Pit8254 pit_;
    SpeakerGate speaker_;

    std::map<uint32_t, std::shared_ptr<NativeRoutine>> routines_;
    std::unique_ptr<X86Engine> x86_;
    std::unordered_set<uint32_t> vectorTargets_;
    uint64_t interruptsDelivered_ = 0;
    bool if_ = true;
    int processor_ = 386;
    int deliveryDepth_ = 0;
    // Idle polls: `activity_` counts what could change what a poll sees;
    // `passDepth_` nests software interrupts and far calls; the outermost
    // one is a pass, empty when something inside it reported an empty poll
    // (`passPolled_`) and nothing else happened. The machine is armed after
    // an empty poll while `activity_` still reads `armedAt_`, and jumps
    // when the poll that armed it (`armedSite_`) comes back empty with
    // nothing in between: the loop has gone round once without news. Other
    // empty polls on the way leave it armed, so a loop that polls two
    // services and then delays never jumps over its own delay. A pass is
    // known by its site (the interrupt or far call and AX); after one that
    // found something (`passFound_`) the machine awaits that site's next
    // empty poll (`awaited_`) before it jumps, unless a device event has run
    // since a jump was refused for it (`awaitRefusedAt_`).
    uint64_t activity_ = 0;
    int passDepth_ = 0;
    uint64_t passSite_ = 0;
    bool passPolled_ = false;
    bool passFound_ = false;
    std::optional<uint64_t> awaited_;
    std::optional<uint64_t> awaitRefusedAt_;
    bool idleArmed_ = false;
    bool idleJumps_ = true;
    uint64_t armedAt_ = 0;
    uint64_t armedSite_ = 0;
    Nanos yieldCost_ = kMicrosecond;
    ClockMode mode_ = ClockMode::Fast;
    Nanos timeLimit_ = UINT64_MAX;
    bool timeLimitHit_ = false;
    TickBatcher tickBatcher_;

    // Realtime pacing: virtual time `anchorVirtual_` corresponds to the wall
    // clock instant `anchorWall_`.
    Nanos anchorVirtual_ = 0;
    std::chrono::steady_clock::time_point anchorWall_;

    // Host/guest hand-over.
    std::thread guest_;
    std::thread::id guestId_;
    std::mutex mx_;
    std::condition_variable cv_;
    bool guestTurn_ = false;
    bool handBackAsleep_ = false;  // this slice hands back when the guest would sleep
    bool asleep_ = false;          // handed back that way
    std::chrono::steady_clock::time_point asleepUntil_;
    bool guestDone_ = false;
    bool stopRequested_ = false;
    Nanos sliceEnd_ = 0;
    std::string guestEndMessage_;
    std::mutex postMx_;
    std::condition_variable postCv_;  // wakes a realtime sleep when work is posted
    std::deque<std::function<void()>> posted_;
    std::atomic<bool> postedPending_{false};
    std::function<void()> postListener_;
    std::mutex inputPollsMx_;
    std::vector<std::pair<int, std::function<void()>>> inputPolls_;
    int nextInputPoll_ = 0;
    bool pollHostInput();  // true when work is waiting afterwards

    // The watchdog: `progress_` counts yield points; `pacing_` is set while
    // the guest sleeps to follow the wall clock.
    void waitForGuest(std::unique_lock<std::mutex>& lk);
    [[noreturn]] void stalled();
    std::atomic<uint64_t> progress_{0};
    std::atomic<bool> pacing_{false};
    std::chrono::milliseconds stallLimit_ = kDefaultStallLimit;
    StallHandler stallHandler_;
    std::mutex programMx_;
    std::string runningProgram_;
};

}  // namespace vt
