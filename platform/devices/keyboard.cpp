/*
 * Emulates an 8042 keyboard controller with its keyboard behind it, delivering bytes through a
 * single output buffer and IRQ 1. Three queues feed that buffer through pump(). Controller replies
 * go in at once, while keyboard replies and then scan codes each wait one kByteTime on the
 * transfer_ timer, whose expiry calls transferDone(). pump() has to run whenever the buffer
 * empties or sending may become possible again, so the data-port read, the enable paths and every
 * queueing path call it. out8 routes each data-port byte to whichever command is still waiting for
 * a parameter.
 */
#include "platform/devices/keyboard.h"

#include "platform/devices/key_names.h"

namespace vt {

using namespace kbd;

namespace {

// Controller commands (written to port 64h).
constexpr uint8_t kReadCommandByte = 0x20;
constexpr uint8_t kWriteCommandByte = 0x60;
constexpr uint8_t kSelfTest = 0xAA;
constexpr uint8_t kInterfaceTest = 0xAB;
constexpr uint8_t kDisableKeyboard = 0xAD;
constexpr uint8_t kEnableKeyboard = 0xAE;
constexpr uint8_t kReadInputPort = 0xC0;
constexpr uint8_t kReadOutputPort = 0xD0;
constexpr uint8_t kWriteOutputPort = 0xD1;
constexpr uint8_t kWriteKeyboardOutput = 0xD2;
constexpr uint8_t kReadTestInputs = 0xE0;

// Controller replies.
constexpr uint8_t kSelfTestPassed = 0x55;
constexpr uint8_t kInterfaceOk = 0x00;
// Input port: keyboard not locked, no manufacturing jumper, colour display.
constexpr uint8_t kInputPort = 0xA0;

// Keyboard commands (written to port 60h) and replies.
constexpr uint8_t kSetLeds = 0xED;
constexpr uint8_t kEcho = 0xEE;
constexpr uint8_t kScanCodeSet = 0xF0;
constexpr uint8_t kIdentify = 0xF2;
constexpr uint8_t kTypematic = 0xF3;
constexpr uint8_t kEnableScanning = 0xF4;
constexpr uint8_t kDisableScanning = 0xF5;
constexpr uint8_t kSetDefaults = 0xF6;
constexpr uint8_t kResend = 0xFE;
constexpr uint8_t kReset = 0xFF;
constexpr uint8_t kAck = 0xFA;
constexpr uint8_t kSelfTestOk = 0xAA;
constexpr uint8_t kIdFirst = 0xAB, kIdSecondTranslated = 0x41;

// After the BIOS power-on test: keyboard interrupt on, system flag set,
// translation to set 1 on; A20 and the reset line released.
constexpr uint8_t kPostCommandByte = 0x45;
constexpr uint8_t kPostOutputPort = 0xDF;

}  // namespace

Keyboard::Keyboard(const DeviceContext& ctx)
    : ctx_(ctx),
      irq_(ctx.irq(kIrq)),
      transfer_(ctx.clock(), [this] { transferDone(); }),
      commandByte_(kPostCommandByte),
      outputPort_(kPostOutputPort) {
    ctx_.ports().claim(kDataPort, 1, this);
    ctx_.ports().claim(kStatusPort, 1, this);
}

Keyboard::~Keyboard() {
    ctx_.ports().release(kDataPort, 1, this);
    ctx_.ports().release(kStatusPort, 1, this);
}

// ---- Host side ----------------------------------------------------------

bool Keyboard::pressKey(const std::string& name) {
    auto chord = chordByName(name);
    if (!chord) return false;
    std::vector<uint8_t> bytes;
    // The whole press and release is queued at once, and the timer then spaces the bytes out.
    appendChord(bytes, *chord);
    queueFromKeyboard(bytes);
    return true;
}

void Keyboard::typeText(const std::string& text) {
    std::vector<uint8_t> bytes;
    for (char ch : text) {
        // The cast keeps bytes above 7Fh positive, so they reach the Alt+keypad path and to_string
        // prints 0-255.
        uint8_t c = uint8_t(ch);
        if (auto chord = chordForChar(c)) {
            appendChord(bytes, *chord);
        } else if (c != 0) {
            // Hold Alt, type the code in decimal on the keypad, let go of Alt.
            appendMake(bytes, scan::kLeftAlt);
            // For example, E9h is 233, which is sent as Alt down, then kp2, kp3 and kp3 each
            // pressed and released, then Alt up; a zero byte is skipped.
            for (char digit : std::to_string(c)) {
                appendMake(bytes, keypadDigit(digit - '0'));
                appendBreak(bytes, keypadDigit(digit - '0'));
            }
            appendBreak(bytes, scan::kLeftAlt);
        }
    }
    queueFromKeyboard(bytes);
}

void Keyboard::sendScanCodes(const std::vector<uint8_t>& bytes) { queueFromKeyboard(bytes); }

void Keyboard::queueFromKeyboard(const std::vector<uint8_t>& bytes) {
    if (!scanning_) return;  // a keyboard told to stop scanning loses the keys
    keyboardBytes_.insert(keyboardBytes_.end(), bytes.begin(), bytes.end());
    pump();
}

// ---- Ports --------------------------------------------------------------

uint8_t Keyboard::in8(uint16_t port) {
    if (port == kStatusPort) {
        uint8_t status = kNotInhibited;
        if (outputFull_) status |= kOutputFull;
        if (commandByte_ & kSystemFlag) status |= kSystemFlag;
        if (lastWriteWasCommand_) status |= kLastWasCommand;
        return status;
    }
    // Reading an empty output buffer gives the last byte again.
    uint8_t value = outputBuffer_;
    if (outputFull_) {
        // Taking the byte drops the IRQ and lets pump() fill the buffer with the next waiting
        // byte, which may raise the IRQ again.
        outputFull_ = false;
        updateIrq();
        pump();
    }
    return value;
}

void Keyboard::out8(uint16_t port, uint8_t value) {
    lastWriteWasCommand_ = port == kStatusPort;
    if (port == kStatusPort) {
        // Any write to 64h also drops a controller command still waiting for its parameter.
        pendingControllerCommand_ = -1;
        controllerCommand(value);
    } else if (pendingControllerCommand_ >= 0) {
        // A waiting controller command takes the data byte ahead of a waiting keyboard command.
        uint8_t cmd = uint8_t(pendingControllerCommand_);
        pendingControllerCommand_ = -1;
        controllerParameter(cmd, value);
    } else if (pendingKeyboardCommand_ >= 0) {
        uint8_t cmd = uint8_t(pendingKeyboardCommand_);
        pendingKeyboardCommand_ = -1;
        keyboardParameter(cmd, value);
    } else {
        keyboardCommand(value);
    }
}

// ---- Controller commands -------------------------------------------------

void Keyboard::controllerCommand(uint8_t cmd) {
    switch (cmd) {
        case kReadCommandByte: replyFromController(commandByte_); break;
        case kSelfTest: replyFromController(kSelfTestPassed); break;
        case kInterfaceTest: replyFromController(kInterfaceOk); break;
        // Disabling only stops keyboard bytes from leaving; queued scan codes and replies stay,
        // and kEnableKeyboard's pump() sends them later.
        case kDisableKeyboard: commandByte_ |= kKeyboardDisabled; break;
        case kEnableKeyboard:
            commandByte_ &= uint8_t(~kKeyboardDisabled);
            pump();
            break;
        case kReadInputPort: replyFromController(kInputPort); break;
        case kReadOutputPort: replyFromController(outputPort_); break;
        case kReadTestInputs: replyFromController(0x00); break;
        case kWriteCommandByte:
        case kWriteOutputPort:
        case kWriteKeyboardOutput: pendingControllerCommand_ = cmd; break;
        default: break;  // aux device, pulse output lines, ...: nothing to do here
    }
}

void Keyboard::controllerParameter(uint8_t cmd, uint8_t value) {
    switch (cmd) {
        case kWriteCommandByte:
            commandByte_ = value;
            // The new byte may change the IRQ enable and the disable bit, so both the IRQ line and
            // the pump are brought up to date.
            updateIrq();
            pump();
            break;
        case kWriteOutputPort: outputPort_ = value; break;
        // The byte goes back through the controller reply queue, so it reaches the buffer without
        // the serial delay.
        case kWriteKeyboardOutput: replyFromController(value); break;
        default: break;
    }
}

// ---- Keyboard commands ---------------------------------------------------

void Keyboard::keyboardCommand(uint8_t cmd) {
    switch (cmd) {
        case kSetLeds:
        case kScanCodeSet:
        case kTypematic:
            // Acknowledged now; the next data byte on 60h is its parameter, which
            // keyboardParameter handles.
            pendingKeyboardCommand_ = cmd;
            replyFromKeyboard({kAck});
            break;
        case kEcho: replyFromKeyboard({kEcho}); break;
        case kIdentify: replyFromKeyboard({kAck, kIdFirst, kIdSecondTranslated}); break;
        case kEnableScanning:
            scanning_ = true;
            replyFromKeyboard({kAck});
            break;
        case kDisableScanning:
            scanning_ = false;
            // Stopping scanning also drops scan codes not yet sent, and queueFromKeyboard ignores
            // new ones until F4h or a reset.
            keyboardBytes_.clear();
            replyFromKeyboard({kAck});
            break;
        // lastSent_ is the last byte the keyboard side delivered, not a controller reply.
        case kResend: replyFromKeyboard({lastSent_}); break;
        case kReset:
            // The reset clears the reply queue first, so the ack and the self-test result are the
            // only replies left.
            resetKeyboard();
            replyFromKeyboard({kAck, kSelfTestOk});
            break;
        case kSetDefaults:
        default: replyFromKeyboard({kAck}); break;  // nothing to set up on this keyboard
    }
}

void Keyboard::keyboardParameter(uint8_t cmd, uint8_t value) {
    // Only the LED state is kept, in the low three bits; scan-set and typematic parameters are
    // acknowledged and ignored.
    if (cmd == kSetLeds) leds_ = value & 0x07;
    replyFromKeyboard({kAck});
}

void Keyboard::resetKeyboard() {
    keyboardBytes_.clear();
    keyboardReplies_.clear();
    scanning_ = true;
    leds_ = 0;
}

// ---- Output buffer -------------------------------------------------------

void Keyboard::replyFromController(uint8_t b) {
    controllerReplies_.push_back(b);
    pump();
}

void Keyboard::replyFromKeyboard(std::initializer_list<uint8_t> bytes) {
    keyboardReplies_.insert(keyboardReplies_.end(), bytes.begin(), bytes.end());
    pump();
}

bool Keyboard::keyboardCanSend() const {
    // True only while the keyboard is enabled and has a reply or scan code queued.
    return !(commandByte_ & kKeyboardDisabled) && !(keyboardReplies_.empty() && keyboardBytes_.empty());
}

void Keyboard::present(uint8_t b) {
    outputBuffer_ = b;
    outputFull_ = true;
    updateIrq();
}

void Keyboard::updateIrq() {
    if (outputFull_ && (commandByte_ & kIrqEnable))
        irq_.raise();
    else
        irq_.lower();
}

// Fills a free output buffer: the controller's own replies at once, bytes
// from the keyboard after their time on the serial line.
void Keyboard::pump() {
    // One byte at a time: nothing moves until the guest has read the last one.
    if (outputFull_) return;
    if (!controllerReplies_.empty()) {
        present(controllerReplies_.front());
        controllerReplies_.pop_front();
        return;
    }
    // An armed timer already carries the next keyboard byte, so no second one is started.
    if (transfer_.armed() || !keyboardCanSend()) return;
    transfer_.armAfter(kByteTime);
}

void Keyboard::transferDone() {
    // A controller reply may have filled the buffer, or the keyboard may have been disabled, while
    // the byte was in flight; it then stays queued for a later pump().
    if (outputFull_ || !keyboardCanSend()) return;  // pump() starts again when it can
    auto& from = keyboardReplies_.empty() ? keyboardBytes_ : keyboardReplies_;
    lastSent_ = from.front();
    from.pop_front();
    present(lastSent_);
}

}  // namespace vt
