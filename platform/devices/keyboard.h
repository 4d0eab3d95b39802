// The 8042 keyboard controller of an AT with a scan-code-set-1 keyboard on
// it (the controller translates, so the PC sees set 1).
//
// Data port 60h: reading takes the output buffer (and drops IRQ 1); writing
// gives a parameter to the last controller command or a command to the
// keyboard. Status/command port 64h: reading gives the status register,
// writing a controller command. The keyboard sends one byte at a time over
// its serial line, so each byte reaches the output buffer a transfer time
// after the previous one was taken; a host types by queueing bytes.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/machine/device_context.h"

namespace vt {

class Keyboard : public IoDevice {
public:
    static constexpr uint16_t kDataPort = 0x60;
    static constexpr uint16_t kStatusPort = 0x64;
    static constexpr int kIrq = 1;
    // One byte on the keyboard's serial line.
    static constexpr Nanos kByteTime = 500 * kMicrosecond;

    // Status register bits.
    static constexpr uint8_t kOutputFull = 0x01;
    static constexpr uint8_t kInputFull = 0x02;
    static constexpr uint8_t kSystemFlag = 0x04;
    static constexpr uint8_t kLastWasCommand = 0x08;
    static constexpr uint8_t kNotInhibited = 0x10;

    // Command byte bits.
    static constexpr uint8_t kIrqEnable = 0x01;
    static constexpr uint8_t kKeyboardDisabled = 0x10;

    explicit Keyboard(const DeviceContext& ctx);  // claims ports 60h and 64h
    ~Keyboard() override;

    // ---- Host side (between guest slices, or through Machine::post) -------
    // Presses and releases a named key ("Esc", "F1", "Ctrl+Left", "Kp7", ...,
    // see key_names.h). False, and nothing sent, for an unknown name.
    bool pressKey(const std::string& name);
    // Types bytes as a person would on a US keyboard; bytes without a key
    // (80h-FFh) are entered as Alt + their decimal code on the keypad.
    void typeText(const std::string& bytes);
    // Raw set-1 bytes as the keyboard would send them.
    void sendScanCodes(const std::vector<uint8_t>& bytes);

    // What the keyboard shows: bit 0 Scroll, 1 Num, 2 Caps Lock.
    uint8_t leds() const { return leds_; }
    uint8_t commandByte() const { return commandByte_; }
    // Bytes the keyboard still has to send.
    size_t pendingBytes() const { return keyboardBytes_.size(); }

    // ---- IoDevice --------------------------------------------------------
    uint8_t in8(uint16_t port) override;
    void out8(uint16_t port, uint8_t value) override;

private:
    void controllerCommand(uint8_t cmd);
    void controllerParameter(uint8_t cmd, uint8_t value);
    void keyboardCommand(uint8_t cmd);
    void keyboardParameter(uint8_t cmd, uint8_t value);
    void resetKeyboard();

    void replyFromController(uint8_t b);
    void replyFromKeyboard(std::initializer_list<uint8_t> bytes);
    void queueFromKeyboard(const std::vector<uint8_t>& bytes);
    bool keyboardCanSend() const;
    void present(uint8_t b);
    void pump();
    void transferDone();
    void updateIrq();

    DeviceContext ctx_;
    IrqLine irq_;
    Timer transfer_;  // a byte on its way from the keyboard
    uint8_t outputBuffer_ = 0;
    bool outputFull_ = false;
    uint8_t commandByte_;
    uint8_t outputPort_;
    bool lastWriteWasCommand_ = false;
    int pendingControllerCommand_ = -1;  // waits for its data byte on 60h
    int pendingKeyboardCommand_ = -1;
    std::deque<uint8_t> controllerReplies_;
    std::deque<uint8_t> keyboardReplies_;  // sent before any scan code
    std::deque<uint8_t> keyboardBytes_;    // scan codes not yet sent
    uint8_t lastSent_ = 0;
    bool scanning_ = true;
    uint8_t leds_ = 0;
};

}  // namespace vt
