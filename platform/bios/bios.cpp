/*
 * Bundles the four BIOS service parts behind an Impl, so the header needs none of their types.
 * Impl builds each part from the machine, the profile and the PC-owned keyboard and video card.
 * install() calls each part's install in turn: system, keyboard, video, then disk. teletypes()
 * passes on the video BIOS's count.
 */
#include "platform/bios/bios.h"

#include "platform/bios/disk_bios.h"
#include "platform/bios/keyboard_bios.h"
#include "platform/bios/system_bios.h"
#include "platform/bios/video_bios.h"
#include "platform/devices/keyboard.h"
#include "platform/devices/video.h"
#include "platform/hw/bios_data.h"

namespace vt {

struct Bios::Impl {
    Impl(Machine& m, const MachineProfile& p, Keyboard& k, VideoCard& v, const std::string& startTime)
        : keyboard(k),
          video(v),
          system(m, p, startTime),
          keyboardBios(m, keyboard),
          videoBios(m, video, p),
          diskBios(m) {}
    Keyboard& keyboard;
    VideoCard& video;
    SystemBios system;
    KeyboardBios keyboardBios;
    VideoBios videoBios;
    DiskBios diskBios;
};

Bios::Bios(Machine& m, const MachineProfile& profile, Keyboard& keyboard, VideoCard& video,
           const std::string& startTime)
    : impl_(std::make_unique<Impl>(m, profile, keyboard, video, startTime)) {}
Bios::~Bios() = default;

uint64_t Bios::teletypes() const { return impl_->videoBios.teletypes(); }

void Bios::install() {
    impl_->system.install();
    impl_->keyboardBios.install();
    impl_->videoBios.install();
    impl_->diskBios.install();
}


}  // namespace vt
