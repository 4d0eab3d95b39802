// The DOS console (CON): output through the video BIOS teletype (INT 10h
// AH=0Eh, so a program hooking INT 10h sees every character) and, line by
// line, to a host sink; input from the keyboard BIOS (INT 16h AH=00h/01h).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vt {

class Machine;

class DosConsole {
public:
    explicit DosConsole(Machine& m) : m_(m) {}

    void setSink(std::function<void(const std::string&)> sink) { sink_ = std::move(sink); }
    // The video BIOS's count of teletype characters: with it the sink gets
    // only the characters that reached the screen.
    void setTeletypeCount(std::function<uint64_t()> count) { teletypes_ = std::move(count); }
    // Called when Ctrl-C is read by a function that checks for it (DOS
    // abandons the call there).
    void setBreakHandler(std::function<void()> onBreak) { onBreak_ = std::move(onBreak); }
    // Called while input is awaited and no key is there (DOS's INT 28h).
    void setIdleHandler(std::function<void()> onIdle) { onIdle_ = std::move(onIdle); }

    // Output. Tabs are expanded to the next multiple of 8 on the screen; the
    // sink gets the bytes as written that reached the screen, split on LF,
    // CRs dropped.
    void put(uint8_t c);
    void put(const std::string& s);

    // Input. A key with an extended code gives 0 first and its scan code on
    // the next read, as DOS does; the word Ctrl-Break leaves in the BIOS
    // buffer is no key.
    bool keyReady();
    uint8_t getKey();
    // Takes a Ctrl-C waiting first in the BIOS keyboard buffer, as DOS looks
    // for one while it writes to the console; any other key stays.
    bool takeCtrlC();
    // Reads a key and calls the break handler when it is Ctrl-C.
    uint8_t getKeyCheckingBreak();
    // Discards every key waiting in the BIOS buffer.
    void flush();

    // Buffered line input (AH=0Ah): editing with backspace, Esc cancels the
    // line, beeps when full, echoes (control characters as ^X), ends at CR
    // (not stored in the result).
    std::string readLine(int maxChars);

    // Cooked reads from handle 0: one input line plus CR LF, handed out in
    // pieces as long as it lasts. A line that starts with Ctrl-Z is the end
    // of the input: nothing is read.
    std::string readCooked(uint16_t count);
    // Raw reads (a console handle set to binary): the keys as they come.
    std::string readRaw(uint16_t count);

private:
    void teletype(uint8_t c);
    void toSink(uint8_t c);

    Machine& m_;
    std::function<void(const std::string&)> sink_;
    std::function<uint64_t()> teletypes_;
    std::function<void()> onBreak_;
    std::function<void()> onIdle_;
    std::string line_;
    int column_ = 0;
    std::optional<uint8_t> pendingScan_;
    std::string cooked_;
};

}  // namespace vt
