#include "tools/artwork/art_pc.h"

#include "platform/devices/uart_settings.h"
#include "platform/hw/vga.h"
#include "platform/pc/pc.h"

namespace vt::artwork {

namespace {

// Where blocks are staged: conventional memory above everything the BIOS
// and DOS keep, which nothing runs in while the artwork is drawn.
constexpr FarPtr kStaging(0x6000, 0);

MachineProfile quietProfile() {
    MachineProfile profile;
    for (ComPort& port : profile.module<SerialSettings>().com) port.attach = "none";
    return profile;
}

}  // namespace

ArtPc::ArtPc() : pc_(std::make_unique<Pc>(quietProfile())) {}

ArtPc::~ArtPc() = default;

std::string ArtPc::run(const std::function<void(graphics::Graph&, Guest&)>& draw) {
    if (!pc_->error().empty()) return "the PC cannot be built: " + pc_->error();
    Machine& m = pc_->machine();
    bool finished = false;
    std::string failure;
    m.setTimeLimit(m.now() + 3600 * kSecond);
    m.startGuest([&] {
        graphics::Graph g(m);
        g.initGraph(graphics::kVga, graphics::kVgaHi);
        if (int result = g.graphResult(); result != graphics::grOk) {
            failure = "initGraph: " + graphics::Graph::graphErrorMsg(result);
            return;
        }
        draw(g, m);
        finished = true;
    });
    while (m.runFor(100 * kMillisecond)) {
    }
    if (!failure.empty()) return failure;
    if (!finished) return "the drawing did not finish: " + m.guestEndMessage();
    return "";
}

VideoFrame ArtPc::frame() const {
    VideoFrame out;
    pc_->frame(out);
    return out;
}

std::array<std::vector<uint8_t>, 4> readPlanes(Guest& g) {
    std::array<std::vector<uint8_t>, 4> planes;
    for (uint8_t p = 0; p < 4; ++p) {
        g.out8(vga::kGcIndex, vga::gc::kReadMapSelect);
        g.out8(vga::kGcData, p);
        planes[p] = g.mem().read(FarPtr(0xA000, 0), kPlaneBytes);
    }
    g.out8(vga::kGcIndex, vga::gc::kReadMapSelect);
    g.out8(vga::kGcData, 0);
    return planes;
}

void writePlanes(Guest& g, const std::array<std::vector<uint8_t>, 4>& planes) {
    for (uint8_t p = 0; p < 4; ++p) {
        g.out8(vga::kSeqIndex, vga::seq::kMapMask);
        g.out8(vga::kSeqData, uint8_t(1u << p));
        g.mem().write(FarPtr(0xA000, 0), planes[p]);
    }
    g.out8(vga::kSeqIndex, vga::seq::kMapMask);
    g.out8(vga::kSeqData, vga::kAllPlanes);
}

std::vector<uint8_t> grabImage(graphics::Graph& g, Guest& guest, int left, int top, int right, int bottom) {
    const unsigned size = g.imageSize(left, top, right, bottom);
    g.getImage(left, top, right, bottom, kStaging);
    return guest.mem().read(kStaging, size);
}

void putImage(graphics::Graph& g, Guest& guest, int x, int y, const std::vector<uint8_t>& block) {
    guest.mem().write(kStaging, block);
    g.putImage(x, y, kStaging, graphics::CopyPut);
}

}  // namespace vt::artwork
