#include "platform/devices/uart.h"

#include <algorithm>

namespace vt {

using namespace uart;

namespace {

// The far side of a port with nothing plugged in: it never sends, and every
// modem status line stays low.
class NothingAttached : public SerialDevice {
public:
    void receive(uint8_t, const LineFormat&) override {}
};

uint8_t dataMask(const LineFormat& f) { return uint8_t((1u << f.dataBits) - 1); }

}  // namespace

Uart::Uart(const DeviceContext& ctx, uint16_t base, int irq, UartModel model)
    : ctx_(ctx),
      base_(base),
      irq_(irq),
      irqLine_(ctx.irq(irq)),
      model_(model),
      arrival_(ctx.clock(),
               [this] {
                   arrive();
                   scheduleArrival();
               }),
      timeout_(ctx.clock(),
               [this] {
                   timeoutPending_ = !rx_.empty();
                   updateIrq();
               }),
      shift_(ctx.clock(), [this] { shiftDone(); }),
      reportedFormat_(format()),
      reportedControl_(modemControl()) {
    ctx_.ports().claim(base_, 8, this);
    attach(std::make_unique<NothingAttached>());
}

Uart::~Uart() {
    if (irqLevel_) irqLine_.lower();
    ctx_.ports().release(base_, 8, this);
}

SerialDevice& Uart::attach(std::unique_ptr<SerialDevice> device) {
    device_ = std::move(device);
    farStatus_ = {};
    device_->connect(*this);
    updateModemInputs();
    return *device_;
}

// ---- SerialPort --------------------------------------------------------

LineFormat Uart::format() const {
    LineFormat f;
    f.baud = divisor_ ? kBaudClock / divisor_ : 0;
    f.dataBits = uint8_t(5 + (lcr_ & kLcrWordLengthMask));
    f.stopBits = (lcr_ & kLcrTwoStopBits) ? 2 : 1;
    if (!(lcr_ & kLcrParityEnable)) f.parity = 'N';
    else if (lcr_ & kLcrStickParity) f.parity = (lcr_ & kLcrEvenParity) ? 'S' : 'M';
    else f.parity = (lcr_ & kLcrEvenParity) ? 'E' : 'O';
    return f;
}

ModemControl Uart::modemControl() const {
    // The output pins: in loopback they are held inactive.
    ModemControl c;
    c.loopback = loopback();
    if (c.loopback) return c;
    c.dtr = mcr_ & kMcrDtr;
    c.rts = mcr_ & kMcrRts;
    c.out1 = mcr_ & kMcrOut1;
    c.out2 = mcr_ & kMcrOut2;
    return c;
}

ModemStatus Uart::modemStatus() const { return farStatus_; }

void Uart::setModemStatus(const ModemStatus& status) {
    farStatus_ = status;
    updateModemInputs();
}

void Uart::transmit(uint8_t byte, uint8_t forcedErrors) {
    LineFormat f = format();
    Nanos start = std::max(ctx_.now(), lineFreeAt_);
    lineFreeAt_ = start + f.byteTime();
    line_.push_back({start, false, 0, lineFreeAt_, {byte, uint8_t(forcedErrors & (kLsrParity | kLsrFraming))}});
    scheduleArrival();
}

void Uart::sendBreak(Nanos duration) {
    Nanos frame = format().byteTime();
    Nanos start = std::max(ctx_.now(), lineFreeAt_);
    // The receiver sees a character of zeros without its stop bit after one
    // frame; only a line held low that long counts as a break.
    uint8_t errors = duration >= frame ? kLsrBreak : kLsrFraming;
    line_.push_back({start, true, duration, start + std::min(duration, frame), {0x00, errors}});
    lineFreeAt_ = start + std::max(duration, frame);
    scheduleArrival();
}

// ---- Receiver ----------------------------------------------------------

void Uart::scheduleArrival() {
    if (arrival_.armed() || line_.empty()) return;
    arrival_.arm(line_.front().arrives);
}

// The far side sends at the line's rate: when the program changes the rate
// or framing, what is still on the line follows the new one. A character
// under way ends one new frame after it began (not before now); those still
// waiting follow back to back.
void Uart::retimeLine() {
    if (line_.empty()) return;
    Nanos frame = format().byteTime(), now = ctx_.now(), free = now;
    for (Incoming& in : line_) {
        if (in.starts > now) in.starts = free;
        Nanos sampled = in.isBreak ? std::min(in.breakFor, frame) : frame;
        Nanos held = in.isBreak ? std::max(in.breakFor, frame) : frame;
        in.arrives = std::max(now, in.starts + sampled);
        free = std::max(free, in.starts + held);
    }
    lineFreeAt_ = free;
    arrival_.cancel();
    scheduleArrival();
}

void Uart::arrive() {
    Received ch = line_.front().ch;
    line_.pop_front();
    // In loopback the receiver listens to the transmitter, not to the line;
    // without a baud clock it samples nothing.
    if (loopback() || divisor_ == 0) return;
    ch.data &= dataMask(format());
    load(ch);
}

void Uart::load(Received ch) {
    if (rx_.size() >= receiveCapacity()) {
        lineErrors_ |= kLsrOverrun;
        updateIrq();
        return;
    }
    rx_.push_back(ch);
    if (fifoMode() && ch.errors) errorInFifo_ = true;
    if (rx_.size() == 1) revealTopErrors();
    restartTimeout();
    updateIrq();
}

// The error bits of a character show in LSR once it is the next one to read.
void Uart::revealTopErrors() {
    if (rx_.empty()) return;
    lineErrors_ |= rx_.front().errors;
    rx_.front().errors = 0;
}

uint8_t Uart::readRbr() {
    if (rx_.empty()) return lastRead_;  // reading again gives the same character
    lastRead_ = rx_.front().data;
    rx_.pop_front();
    revealTopErrors();
    restartTimeout();
    updateIrq();
    return lastRead_;
}

// The 16550A's character time-out: characters wait in the FIFO and nothing
// has been received or read for four character times.
void Uart::restartTimeout() {
    timeoutPending_ = false;
    timeout_.cancel();
    if (!fifoMode() || rx_.empty()) return;
    timeout_.armAfter(4 * format().byteTime());
}

void Uart::clearReceiver() {
    rx_.clear();
    errorInFifo_ = false;
    restartTimeout();
}

// ---- Transmitter -------------------------------------------------------

void Uart::writeThr(uint8_t byte) {
    size_t capacity = fifoMode() ? kFifoSize : 1;
    if (tx_.size() >= capacity) {
        if (!fifoMode()) tx_.back() = byte;  // THR overwritten before it moved on
    } else {
        tx_.push_back(byte);
    }
    thrEmptyPending_ = false;
    startShifting();
    updateIrq();
}

void Uart::startShifting() {
    if (shifting_ || tx_.empty() || divisor_ == 0) return;
    shiftRegister_ = tx_.front();
    tx_.pop_front();
    shifting_ = true;
    if (tx_.empty()) thrEmptyPending_ = true;
    shift_.armAfter(format().byteTime());
}

void Uart::shiftDone() {
    shifting_ = false;
    LineFormat f = format();
    uint8_t byte = uint8_t(shiftRegister_ & dataMask(f));
    if (loopback()) load({byte, 0});
    else device_->receive(byte, f);
    startShifting();
    updateIrq();
}

// ---- Registers ---------------------------------------------------------

uint8_t Uart::in8(uint16_t port) { return readRegister(port - base_); }
void Uart::out8(uint16_t port, uint8_t value) { writeRegister(port - base_, value); }

uint8_t Uart::readRegister(int offset) {
    bool dlab = lcr_ & kLcrDlab;
    switch (offset) {
        case kRbrThr: return dlab ? uint8_t(divisor_) : readRbr();
        case kIer: return dlab ? uint8_t(divisor_ >> 8) : ier_;
        case kIirFcr: return readIir();
        case kLcr: return lcr_;
        case kMcr: return mcr_;
        case kLsr: return readLsr();
        case kMsr: return readMsr();
        default: return model_ == UartModel::Uart8250 ? 0xFF : scr_;
    }
}

void Uart::writeRegister(int offset, uint8_t value) {
    bool dlab = lcr_ & kLcrDlab;
    switch (offset) {
        case kRbrThr:
            if (!dlab) return writeThr(value);
            divisor_ = uint16_t((divisor_ & 0xFF00) | value);
            reportFormat();
            return startShifting();
        case kIer:
            if (dlab) {
                divisor_ = uint16_t((divisor_ & 0x00FF) | (value << 8));
                reportFormat();
                return startShifting();
            }
            // Enabling the THR empty interrupt while THR is empty raises it.
            if ((value & kIerThre) && !(ier_ & kIerThre) && tx_.empty()) thrEmptyPending_ = true;
            ier_ = value & 0x0F;
            return updateIrq();
        case kIirFcr: return writeFcr(value);
        case kLcr: return writeLcr(value);
        case kMcr: return writeMcr(value);
        case kScr: scr_ = value; return;
        default: return;  // LSR and MSR are read-only
    }
}

void Uart::writeFcr(uint8_t value) {
    if (model_ != UartModel::Uart16550A) return;
    bool enable = value & kFcrEnable;
    if (enable != fifoEnabled_) {  // switching modes empties both FIFOs
        fifoEnabled_ = enable;
        clearReceiver();
        if (!tx_.empty()) tx_.clear(), thrEmptyPending_ = true;
    }
    if (!enable) return updateIrq();  // the other bits take effect only with bit 0
    if (value & kFcrClearReceive) clearReceiver();
    if ((value & kFcrClearTransmit) && !tx_.empty()) {
        tx_.clear();
        thrEmptyPending_ = true;
    }
    static constexpr size_t kTriggers[4] = {1, 4, 8, 14};
    triggerLevel_ = kTriggers[(value & kFcrTriggerMask) >> 6];
    updateIrq();
}

void Uart::writeLcr(uint8_t value) {
    bool breakWas = lcr_ & kLcrBreak;
    lcr_ = value;
    reportFormat();
    bool breakNow = lcr_ & kLcrBreak;
    if (breakNow != breakWas && !loopback()) device_->breakChanged(breakNow);
}

void Uart::writeMcr(uint8_t value) {
    mcr_ = value & 0x1F;
    ModemControl c = modemControl();
    if (!(c == reportedControl_)) {
        reportedControl_ = c;
        device_->modemControlChanged(c);
    }
    updateModemInputs();
}

// Reported once the divisor latch is closed again: while it is open the
// program is in the middle of setting the rate and framing.
void Uart::reportFormat() {
    if (lcr_ & kLcrDlab) return;
    LineFormat f = format();
    if (f == reportedFormat_) return;
    reportedFormat_ = f;
    retimeLine();
    device_->formatChanged(f);
}

// The modem status inputs: the far side's lines, or in loopback the MCR
// outputs (DTR to DSR, RTS to CTS, OUT1 to RI, OUT2 to DCD).
void Uart::updateModemInputs() {
    ModemStatus now = farStatus_;
    if (loopback()) {
        now.dsr = mcr_ & kMcrDtr;
        now.cts = mcr_ & kMcrRts;
        now.ri = mcr_ & kMcrOut1;
        now.dcd = mcr_ & kMcrOut2;
    }
    if (now.cts != inputs_.cts) msrDeltas_ |= kMsrDeltaCts;
    if (now.dsr != inputs_.dsr) msrDeltas_ |= kMsrDeltaDsr;
    if (inputs_.ri && !now.ri) msrDeltas_ |= kMsrTrailingEdgeRi;
    if (now.dcd != inputs_.dcd) msrDeltas_ |= kMsrDeltaDcd;
    inputs_ = now;
    updateIrq();
}

uint8_t Uart::readMsr() {
    uint8_t v = uint8_t(msrDeltas_ | (inputs_.cts ? kMsrCts : 0) | (inputs_.dsr ? kMsrDsr : 0) |
                        (inputs_.ri ? kMsrRi : 0) | (inputs_.dcd ? kMsrDcd : 0));
    msrDeltas_ = 0;
    updateIrq();
    return v;
}

uint8_t Uart::lsr() const {
    uint8_t v = lineErrors_;
    if (!rx_.empty()) v |= kLsrDataReady;
    if (tx_.empty()) v |= kLsrThre;
    if (tx_.empty() && !shifting_) v |= kLsrTemt;
    if (errorInFifo_) v |= kLsrErrorInFifo;
    return v;
}

uint8_t Uart::readLsr() {
    uint8_t v = lsr();
    lineErrors_ = 0;
    // Bit 7 stays while characters received with errors are still waiting.
    errorInFifo_ = rx_.size() > 1 && std::any_of(rx_.begin() + 1, rx_.end(), [](const Received& r) { return r.errors; });
    updateIrq();
    return v;
}

// The highest-priority pending source, as IIR bits 3-0.
uint8_t Uart::interruptId() const {
    if ((ier_ & kIerLineStatus) && (lineErrors_ & kLsrErrors)) return kIirLineStatus;
    if (ier_ & kIerReceivedData) {
        if (!rx_.empty() && rx_.size() >= (fifoMode() ? triggerLevel_ : 1)) return kIirReceivedData;
        if (timeoutPending_) return kIirCharacterTimeout;
    }
    if ((ier_ & kIerThre) && thrEmptyPending_) return kIirThre;
    if ((ier_ & kIerModemStatus) && msrDeltas_) return kIirModemStatus;
    return kIirNone;
}

uint8_t Uart::readIir() {
    uint8_t id = interruptId();
    if (id == kIirThre) {  // reading IIR acknowledges the THR empty interrupt
        thrEmptyPending_ = false;
        updateIrq();
    }
    return uint8_t(id | (fifoMode() ? kIirFifosEnabled : 0));
}

// INTRPT reaches the IRQ line through the OUT2 gate of the PC's serial card.
void Uart::updateIrq() {
    bool level = interruptId() != kIirNone && (mcr_ & kMcrOut2) && !loopback();
    if (level == irqLevel_) return;
    irqLevel_ = level;
    irqLine_.set(level);
}

}  // namespace vt
