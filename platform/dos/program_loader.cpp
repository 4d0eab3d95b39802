// The .COM and MZ executable loader: header checks, memory, image and
// relocations.
#include "platform/dos/program_loader.h"

#include <algorithm>

#include "platform/dos/dos_errors.h"

namespace vt {

namespace {

constexpr uint32_t kPspParas = 0x10;
constexpr uint32_t kMaxComBytes = 0xFF00;  // the PSP and a stack word share its segment
constexpr uint32_t kMaxParas = 0xFFFF;

// The MZ header's words.
constexpr size_t kLastPageBytes = 0x02, kPages = 0x04, kRelocationCount = 0x06, kHeaderParas = 0x08,
                 kMinAlloc = 0x0A, kMaxAlloc = 0x0C, kInitSs = 0x0E, kInitSp = 0x10, kInitIp = 0x14,
                 kInitCs = 0x16, kRelocationTable = 0x18;
constexpr size_t kHeaderBytes = 0x1C;

uint16_t word(std::span<const uint8_t> f, size_t at) { return uint16_t(f[at] | (f[at + 1] << 8)); }

uint32_t parasFor(uint32_t bytes) { return (bytes + 15) / 16; }

LoadPlanResult invalid() { return {LoadPlan{}, doserr::kInvalidFormat}; }

LoadPlanResult planCom(std::span<const uint8_t> file) {
    // An empty file holds no program: running whatever memory holds is no
    // start.
    if (file.empty() || file.size() > kMaxComBytes) return invalid();
    LoadPlan p;
    p.imageSize = uint32_t(file.size());
    p.imageParas = parasFor(p.imageSize);
    // The image from PSP:0100h and the word its stack starts with.
    p.needParas = parasFor(0x100 + p.imageSize + 2);
    p.wantParas = kMaxParas;  // a .COM gets the largest block
    return {p, 0};
}

LoadPlanResult planExe(std::span<const uint8_t> file) {
    if (file.size() < kHeaderBytes) return invalid();
    uint32_t lastPage = word(file, kLastPageBytes), pages = word(file, kPages);
    uint32_t headerBytes = uint32_t(word(file, kHeaderParas)) * 16;
    if (pages == 0 || lastPage > 512) return invalid();
    uint32_t declared = pages * 512 - (lastPage ? 512 - lastPage : 0);
    if (headerBytes > file.size() || declared <= headerBytes) return invalid();

    LoadPlan p;
    p.exe = true;
    p.imageOffset = headerBytes;
    uint32_t declaredImage = declared - headerBytes;
    // A file shorter than its header says is loaded as far as it goes (the
    // memory is the declared size's).
    p.imageSize = std::min<uint32_t>(declaredImage, uint32_t(file.size()) - headerBytes);
    p.imageParas = parasFor(declaredImage);
    uint32_t minAlloc = word(file, kMinAlloc), maxAlloc = word(file, kMaxAlloc);
    p.needParas = kPspParas + p.imageParas + minAlloc;
    p.wantParas = std::max(std::min(kPspParas + p.imageParas + maxAlloc, kMaxParas), p.needParas);
    p.loadHigh = minAlloc == 0 && maxAlloc == 0;
    p.cs = word(file, kInitCs);
    p.ip = word(file, kInitIp);
    p.ss = word(file, kInitSs);
    p.sp = word(file, kInitSp);

    uint32_t count = word(file, kRelocationCount), table = word(file, kRelocationTable);
    if (table + count * 4 > file.size()) return invalid();
    // Every fix-up lands on a word inside the memory the program surely has
    // (its image and minimum allocation), never on the PSP, an MCB or
    // another program's memory.
    uint32_t owned = (p.imageParas + minAlloc) * 16;
    p.relocations.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        FarPtr r(word(file, table + i * 4 + 2), word(file, table + i * 4));
        if (uint32_t(r.seg) * 16 + r.off + 2 > owned) return invalid();
        p.relocations.push_back(r);
    }
    return {p, 0};
}

}  // namespace

bool isExecutableImage(std::span<const uint8_t> file) {
    return file.size() >= 2 && ((file[0] == 'M' && file[1] == 'Z') || (file[0] == 'Z' && file[1] == 'M'));
}

LoadPlanResult planProgram(std::span<const uint8_t> file) {
    return isExecutableImage(file) ? planExe(file) : planCom(file);
}

LoadPlanResult planOverlay(std::span<const uint8_t> file) {
    if (isExecutableImage(file)) return planExe(file);
    LoadPlan p;
    p.imageSize = uint32_t(file.size());
    p.imageParas = parasFor(p.imageSize);
    return {p, 0};
}

void loadOverlay(Memory& mem, const LoadPlan& plan, std::span<const uint8_t> file, uint16_t segment,
                 uint16_t relocation) {
    auto image = file.subspan(plan.imageOffset, plan.imageSize);
    const uint32_t base = uint32_t(segment) * 16;
    for (size_t i = 0; i < image.size(); ++i) mem.wr8(uint32_t(base + i), image[i]);
    for (FarPtr r : plan.relocations) {
        FarPtr at(uint16_t(segment + r.seg), r.off);
        mem.wr16(at, uint16_t(mem.rd16(at) + relocation));
    }
}

BlockChoice chooseBlock(const LoadPlan& plan, uint16_t largestFree) {
    if (plan.needParas > largestFree) return {0, doserr::kInsufficientMemory};
    if (plan.loadHigh) return {largestFree, 0};
    return {uint16_t(std::min<uint32_t>(plan.wantParas, largestFree)), 0};
}

ProgramStart loadProgram(Memory& mem, const LoadPlan& plan, std::span<const uint8_t> file, uint16_t psp,
                         uint16_t blockParas) {
    auto image = file.subspan(plan.imageOffset, plan.imageSize);
    if (!plan.exe) {
        mem.write(FarPtr(psp, 0x100), image);
        uint16_t sp = blockParas >= 0x1000 ? uint16_t(0xFFFE) : uint16_t(blockParas * 16 - 2);
        mem.wr16(FarPtr(psp, sp), 0x0000);
        return {FarPtr(psp, 0x100), FarPtr(psp, sp), psp};
    }
    uint16_t loadSeg = plan.loadHigh ? uint16_t(psp + blockParas - plan.imageParas) : uint16_t(psp + kPspParas);
    uint32_t base = uint32_t(loadSeg) * 16;
    for (size_t i = 0; i < image.size(); ++i) mem.wr8(uint32_t(base + i), image[i]);
    for (FarPtr r : plan.relocations) {
        FarPtr at(uint16_t(loadSeg + r.seg), r.off);
        mem.wr16(at, uint16_t(mem.rd16(at) + loadSeg));
    }
    return {FarPtr(uint16_t(loadSeg + plan.cs), plan.ip), FarPtr(uint16_t(loadSeg + plan.ss), plan.sp), loadSeg};
}

}  // namespace vt
