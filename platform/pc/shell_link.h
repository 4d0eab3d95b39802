// What the command interpreter and its host (the session) share: commands
// queued by the host, and what the interpreter reports back about them.
//
// The host side and the guest side never run at the same time (the machine
// hands control back and forth), but the host may queue from its own thread,
// so every access goes through the mutex.
#pragma once

#include <deque>
#include <mutex>
#include <optional>
#include <string>

namespace vt {

class ShellLink {
public:
    // ---- host side --------------------------------------------------------
    void queueCommand(const std::string& line) {
        std::lock_guard lk(mx_);
        queue_.push_back(line);
    }
    bool commandRunning() const {
        std::lock_guard lk(mx_);
        return running_ || !queue_.empty();
    }
    bool atPrompt() const {
        std::lock_guard lk(mx_);
        return atPrompt_;
    }
    std::optional<int> lastExitCode() const {
        std::lock_guard lk(mx_);
        return lastExit_;
    }
    // True while the interpreter writes its prompt and echoes a command
    // line: console interaction, not program output.
    bool consoleEcho() const {
        std::lock_guard lk(mx_);
        return consoleEcho_;
    }

    // Whether a command interpreter has started running: until then the
    // machine has not come up.
    bool shellStarted() const {
        std::lock_guard lk(mx_);
        return shellStarted_;
    }

    // ---- interpreter side --------------------------------------------------
    void setShellStarted() {
        std::lock_guard lk(mx_);
        shellStarted_ = true;
    }
    std::optional<std::string> takeQueued() {
        std::lock_guard lk(mx_);
        if (queue_.empty()) return std::nullopt;
        std::string line = std::move(queue_.front());
        queue_.pop_front();
        running_ = true;  // taken: it counts as started from now on
        return line;
    }
    void setAtPrompt(bool on) {
        std::lock_guard lk(mx_);
        atPrompt_ = on;
    }
    void commandStarted() {
        std::lock_guard lk(mx_);
        running_ = true;
    }
    void commandEnded(int exitCode) {
        std::lock_guard lk(mx_);
        running_ = false;
        lastExit_ = exitCode;
    }
    void setConsoleEcho(bool on) {
        std::lock_guard lk(mx_);
        consoleEcho_ = on;
    }

private:
    mutable std::mutex mx_;
    std::deque<std::string> queue_;
    bool running_ = false;
    bool atPrompt_ = false;
    bool consoleEcho_ = false;
    bool shellStarted_ = false;
    std::optional<int> lastExit_;
};

}  // namespace vt
