// The service side of the touch data path: taking entries from the ring
// buffer, deciding when a touch has ended, filtering by the mode word,
// translation and zone lookup, and flushing.
#include "driver/resident_driver.h"

#include "driver/zone_lookup.h"
#include "lib/biosclock/elapsed_ticks.h"

namespace vt::vtdrvr {

namespace {

constexpr uint32_t kNoTime = 0x7FFFFFFF;
constexpr uint16_t kTimeStamp = 10;
constexpr uint16_t kFifoPollMilliseconds = 50;
constexpr uint16_t kExtensionMilliseconds = 22;
constexpr uint16_t kMillisecondsPerTick = 55;
constexpr uint16_t kNoWindow = 0xFFFE;
constexpr uint8_t kVireoUntouchStatus = 0x04;

// Whether more than `ticks` passed from `earlier` to `later`, across midnight;
// never after no time at all.
bool longerThan(uint32_t later, uint32_t earlier, uint16_t ticks) {
    return earlier != kNoTime && ticksBetween(earlier, later) > ticks;
}

}  // namespace

ResidentDriver::Taken ResidentDriver::takeEntry() {
    if (readIndex_ == writeIndex_) {
        overflowSinceEmpty_ = false;
        return Taken::Nothing;
    }
    uint16_t chosen;
    if (userRoutineSet()) {
        chosen = writeIndex_;
    } else if (!(mode() & MODE_BUFFERED)) {
        lastTime_ = kNoTime;
        chosen = writeIndex_;
    } else {
        chosen = uint16_t((readIndex_ + 1) % bufferSize());
    }
    readIndex_ = chosen;
    FarPtr entry = slot(chosen);
    uint32_t stamp = m_.mem().rd32(entry + kTimeStamp);
    if (longerThan(stamp, lastTime_, waitTicks_)) {
        if (userRoutineSet())
            lastWasUntouch_ = true;
        else if (!overflowSinceEmpty_)
            return Taken::Untouch;
    }
    untouchFlag_ = 0;
    lastTime_ = stamp;
    decode(entry);
    return Taken::Touch;
}

void ResidentDriver::decode(FarPtr entry) {
    auto b = [&](int i) { return uint16_t(m_.mem().rd8(entry + uint16_t(i))); };
    switch (model_.collection) {
        case Collection::FourByte:
            point_.x = uint16_t((b(3) & 0x3F) * 64 + (b(2) & 0x3F));
            point_.y = uint16_t((b(1) & 0x3F) * 64 + b(0));
            break;
        case Collection::StartByte:
            point_.x = uint16_t(b(1) * 16);
            point_.y = uint16_t(b(0) * 16);
            break;
        case Collection::SixByte:
            point_.x = uint16_t((b(5) & 0x3F) * 64 + (b(4) & 0x3F));
            point_.y = uint16_t((b(3) & 0x3F) * 64 + b(2));
            point_.z = b(0);
            break;
        case Collection::TwoPort:
            point_.x = uint16_t((b(1) * 256 + b(0)) >> 4);
            point_.y = uint16_t((b(3) * 256 + b(2)) >> 4);
            if (model_.alwaysPressure) point_.z = b(2) & 0x0F;
            break;
        case Collection::VireoSerial:
        case Collection::VireoBus:
            point_.x = uint16_t(b(5) * 256 + b(6));
            point_.y = uint16_t(b(3) * 256 + b(4));
            point_.z = (b(7) & kVireoUntouchStatus) ? 0 : b(2);
            break;
    }
}

ResidentDriver::Taken ResidentDriver::untouch() {
    untouchFlag_ = 1;
    lastTime_ = kNoTime;
    point_ = savedPoint_;
    touchActive_ = false;
    return Taken::Untouch;
}

ResidentDriver::Taken ResidentDriver::getPointWithUntouchTiming() {
    for (;;) {
        Taken taken = takeEntry();
        if (taken == Taken::Touch) {
            savedPoint_ = point_;
            touchActive_ = true;
            return taken;
        }
        if (taken == Taken::Untouch) return untouch();
        if (!touchActive_) return Taken::Nothing;
        if (info().u16(info::kWaitTime) == 0) {
            if (longerThan(readTicks(), lastTime_, waitTicks_)) return untouch();
            return Taken::Nothing;
        }
        if (pollForEntry() == Taken::Untouch) return untouch();
    }
}

// Waits in 1-millisecond steps for the touch to go on. Returns Nothing when
// a new entry arrived (take it), Untouch when the touch has ended. A serial
// packet half collected earns one 22 ms extension. A touch whose last point
// carried pressure from a controller that measures it waits, in 22 ms
// extensions, for the zero-pressure point; a controller without pressure
// never holds the touch open that way, so GetPoint cannot wait for the next
// touch to begin.
ResidentDriver::Taken ResidentDriver::pollForEntry() {
    uint16_t n = fifoInUse_ ? kFifoPollMilliseconds : info().u16(info::kWaitTime);
    int halfPacketGrace = model_.connection == Connection::Serial ? 1 : 0;
    for (;;) {
        uint16_t storedBefore = packetsStored_;
        delayMilliseconds(1);
        if (packetsStored_ != storedBefore) return Taken::Nothing;
        if (--n != 0) continue;
        if (measuresPressure_ && savedPoint_.z > 0) {
            n = kExtensionMilliseconds;
        } else if (halfPacketGrace == 0 || countdown_ == model_.packetStart()) {
            return Taken::Untouch;
        } else {
            --halfPacketGrace;
            n = kExtensionMilliseconds;
        }
    }
}

bool ResidentDriver::translating() { return calibrationSet_ && translationSet_ && (mode() & MODE_TRANSLATE); }

void ResidentDriver::recomputeTranslation() {
    if (!calibrationSet_ || !translationSet_) return;
    translator_.recompute(RangeWords::read(m_.mem(), driverInfo() + info::kCalibrationRange),
                          RangeWords::read(m_.mem(), driverInfo() + info::kTranslationRange));
}

// Finding nothing to deliver is an empty poll: a client waiting for a touch
// lets the machine skip ahead to the next thing that could bring one. After
// an entry was taken (delivered or filtered out) the next call may wait for
// the touch's end, so the machine skips nothing until the client has asked
// again and found nothing.
ResidentDriver::Result ResidentDriver::getPoint(uint16_t, uint16_t) {
    Taken taken = enabled() ? getPointWithUntouchTiming() : Taken::Nothing;
    if (taken == Taken::Nothing) {
        m_.idlePoll();
        return {0};
    }
    m_.pollFound();
    bool isUntouch = taken == Taken::Untouch;
    bool stream = !isUntouch && !lastWasUntouch_;
    if (lastWasUntouch_) reportedInTouch_ = false;
    if (stream && !(mode() & MODE_STREAM)) return {0};
    lastWasUntouch_ = isUntouch;
    if (isUntouch && !(mode() & MODE_UNTOUCH)) return {0};
    Result result{1};
    if (translating()) {
        auto looked = translateAndLookUp(stream);
        if (!looked) return {0};
        result = *looked;
    }
    out_ = {point_.x, point_.y, untouchFlag_};
    return result;
}

// Translates the current point and, in zone mode, replaces X and Y by the
// window and zone indexes. Nothing when the point is filtered out.
std::optional<ResidentDriver::Result> ResidentDriver::translateAndLookUp(bool stream) {
    if (info().u16(info::kXYSwap) == 1) std::swap(point_.x, point_.y);
    if (zeroPressureUntouch_ && point_.z == 0) untouchFlag_ = 1;
    int16_t x = int16_t(point_.x), y = int16_t(point_.y), z = int16_t(point_.z);
    bool translateZ = measuresPressure_ && !(mode() & MODE_NO_PRESSURE);
    translator_.translatePoint(x, y, z, translateZ, info().s16(info::kTranslationRange + range::kZHigh));
    if (untouchFlag_) z = 0;
    point_ = {uint16_t(x), uint16_t(y), uint16_t(z)};

    Result result{1};
    FarPtr list = info().far(info::kWindowList);
    if (!(mode() & MODE_ZONES) || list.isNull()) return result;
    ZoneHit hit = lookupZone(m_.mem(), list, x, y, z, untouchFlag_);
    point_.x = uint16_t(hit.windowIndex);
    point_.y = uint16_t(hit.zoneIndex);
    result.window = hit.window;
    if (stream && (mode() & MODE_ZONE_CHANGES) && point_.x == lastReportedWindow_ && point_.y == lastReportedZone_)
        return std::nullopt;
    lastReportedWindow_ = point_.x;
    lastReportedZone_ = point_.y;
    if (hit.zoneIndex < 0 && (mode() & MODE_ZONES_ONLY) && (!untouchFlag_ || !reportedInTouch_)) return std::nullopt;
    reportedInTouch_ = true;
    return result;
}

// Nothing buffered is an empty poll, as for GetPoint.
ResidentDriver::Result ResidentDriver::pointReady(uint16_t, uint16_t) {
    const bool ready = enabled() && readIndex_ != writeIndex_;
    if (!ready) m_.idlePoll();
    return {uint16_t(ready)};
}

// Discards what is buffered; unless told not to wait, keeps discarding until
// one wait passes without a new entry (the screen has fallen quiet).
ResidentDriver::Result ResidentDriver::flushPoints(uint16_t, uint16_t) {
    if (!enabled()) return {};
    if (mode() & MODE_NO_FLUSH_WAIT) {
        readIndex_ = writeIndex_;
    } else {
        uint16_t waitTime = info().u16(info::kWaitTime);
        uint16_t wait = waitTime != 0 ? waitTime : uint16_t(kMillisecondsPerTick * waitTicks_);
        for (;;) {
            uint16_t storedBefore = packetsStored_;
            readIndex_ = writeIndex_;
            if (!started()) break;
            delayMilliseconds(wait);
            if (packetsStored_ == storedBefore) break;
        }
    }
    lastWasUntouch_ = true;
    overflowSinceEmpty_ = false;
    touchActive_ = false;
    lastReportedWindow_ = kNoWindow;
    lastTime_ = kNoTime;
    return {};
}

ResidentDriver::Result ResidentDriver::getPressure(uint16_t, uint16_t) {
    out_[0] = point_.z;
    return {uint16_t(enabled() && measuresPressure_)};
}

ResidentDriver::Result ResidentDriver::getTimeStamp(uint16_t, uint16_t) {
    out_[0] = uint16_t(lastTime_ >> 16);
    out_[1] = uint16_t(lastTime_);
    return {};
}

}  // namespace vt::vtdrvr
