// The signals that ask vtpc to stop (SIGINT, SIGTERM, SIGHUP), taken over
// for a while: while a StopSignals lives they only note themselves, so the
// code that waits can end as it would on its own (a front end's run, a
// wait for a pipe's reader), and when it ends they are handled as before.
// A second stop signal while one is noted ends the process, when asked, so
// a run that no longer looks still stops.
//
// One may live inside another: the inner one's signal is the outer's too.
#pragma once

#include <csignal>
#include <iterator>

namespace vt {

inline constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

class StopSignals {
public:
    enum class Second { Noted, EndsTheProcess };
    explicit StopSignals(Second second = Second::Noted);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first stop signal that came while this lived, 0 for none.
    int caught() const;
    // Whether a StopSignals lives now.
    static bool watching();

private:
    struct sigaction saved_[std::size(kStopSignals)];
    int outer_;  // what an enclosing StopSignals had caught
    Second outerSecond_;
};

}  // namespace vt
