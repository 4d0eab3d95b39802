/*
 * Builds MZ executables byte by byte and checks the loader's three stages against them.
 * planProgram reads a file into a LoadPlan or an error, chooseBlock sizes the memory block from
 * that plan and the largest free block, and loadProgram copies the image into machine memory after
 * a PSP segment and applies relocations. Each test builds its file through Mz::bytes, so the
 * header fields it sets are the ones the loader sees; files without an MZ or ZM signature are
 * planned as .COM images.
 */
#include "platform/dos/program_loader.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_errors.h"

namespace vt {
namespace {

// An MZ file: the header's fields as given, the relocation table at 1Ch,
// then the image from the header's paragraph count on.
struct Mz {
    // Page fields left at zero are derived from the header and image sizes in bytes(); setting
    // pages overrides both page fields so a test can declare a length the file does not have.
    uint16_t lastPage = 0, pages = 0, headerParas = 2, minAlloc = 0x10, maxAlloc = 0xFFFF;
    uint16_t ss = 0, sp = 0x100, ip = 0, cs = 0, table = 0x1C;
    std::vector<FarPtr> relocations;
    std::vector<uint8_t> image;
    bool zm = false;

    std::vector<uint8_t> bytes() const {
        size_t header = size_t(headerParas) * 16;
        // Zero-filled, so unset header words such as the checksum at 12h read as zero; the vector
        // widens when the relocation table runs past the header, and the image is appended after
        // whichever is longer.
        std::vector<uint8_t> f(std::max<size_t>(header, table + relocations.size() * 4), 0);
        auto put = [&](size_t at, uint16_t v) {
            f[at] = uint8_t(v);
            f[at + 1] = uint8_t(v >> 8);
        };
        f[0] = zm ? 'Z' : 'M';
        f[1] = zm ? 'M' : 'Z';
        uint32_t total = uint32_t(header + image.size());
        // Example: a 20h-byte header with a 1234h-byte image gives 1254h bytes in total, so the
        // last page holds 54h bytes and the file has 0Ah pages.
        put(0x02, pages ? lastPage : uint16_t(total % 512));
        put(0x04, pages ? pages : uint16_t((total + 511) / 512));
        put(0x06, uint16_t(relocations.size()));
        put(0x08, headerParas);
        put(0x0A, minAlloc);
        put(0x0C, maxAlloc);
        put(0x0E, ss);
        put(0x10, sp);
        put(0x14, ip);
        put(0x16, cs);
        put(0x18, table);
        for (size_t i = 0; i < relocations.size(); ++i) {
            // Each table entry is four bytes: the offset word first, then the segment word.
            put(table + i * 4, relocations[i].off);
            put(table + i * 4 + 2, relocations[i].seg);
        }
        f.insert(f.end(), image.begin(), image.end());
        return f;
    }
};

std::vector<uint8_t> bytesOf(size_t n, uint8_t v = 0x90) { return std::vector<uint8_t>(n, v); }

TEST(ProgramLoader, HeaderFieldsGiveTheMemoryAndStartOfAnExecutable) {
    Mz mz;
    // 1234h bytes round up to 124h paragraphs because the last 4 bytes need a paragraph of their
    // own.
    mz.image = bytesOf(0x1234);  // 124h paragraphs
    mz.minAlloc = 0x40;
    mz.maxAlloc = 0x200;
    mz.cs = 0x0010;
    mz.ip = 0x0022;
    mz.ss = 0x0120;
    mz.sp = 0x0400;
    auto file = mz.bytes();
    auto res = planProgram(file);
    ASSERT_EQ(res.error, 0);
    const LoadPlan& p = res.plan;
    EXPECT_TRUE(p.exe);
    EXPECT_EQ(p.imageOffset, 0x20u);
    EXPECT_EQ(p.imageSize, 0x1234u);
    EXPECT_EQ(p.imageParas, 0x124u);
    // The PSP's 10h paragraphs, the image's paragraphs and minAlloc give the least the program
    // needs; maxAlloc in place of minAlloc gives what it wants.
    EXPECT_EQ(p.needParas, 0x10u + 0x124 + 0x40);
    EXPECT_EQ(p.wantParas, 0x10u + 0x124 + 0x200);
    EXPECT_FALSE(p.loadHigh);

    Memory mem;
    ProgramStart s = loadProgram(mem, p, file, 0x1000, uint16_t(p.wantParas));
    // The image goes 10h paragraphs above the PSP segment, and the header's CS and SS are relative
    // to it: 1010h + 10h = 1020h and 1010h + 120h = 1130h.
    EXPECT_EQ(s.loadSegment, 0x1010);
    EXPECT_EQ(s.entry, FarPtr(0x1020, 0x0022));
    EXPECT_EQ(s.stack, FarPtr(0x1130, 0x0400));
    EXPECT_EQ(mem.rd8(FarPtr(0x1010, 0)), 0x90);
    EXPECT_EQ(mem.rd8(FarPtr(0x1010, 0x1233)), 0x90);
    EXPECT_EQ(mem.rd8(FarPtr(0x1010, 0x1234)), 0x00) << "nothing past the image is written";
    EXPECT_EQ(mem.rd8(FarPtr(0x1000, 0xFF)), 0x00) << "the PSP is not the loader's";
}

TEST(ProgramLoader, RelocationsAddTheLoadSegmentToEachWord) {
    Mz mz;
    // A zero image, so each relocated word shows only the load segment that was added.
    mz.image = bytesOf(0x30000, 0);  // larger than a segment: fix-ups beyond the first 64K
    auto put = [&](uint32_t at, uint16_t v) {
        mz.image[at] = uint8_t(v);
        mz.image[at + 1] = uint8_t(v >> 8);
    };
    put(0x0003, 0x0000);   // CALL FAR 0000:xxxx's segment
    put(0x0105, 0x0010);   // a far pointer's segment in the data
    put(0x20008, 0xFFF8);  // a segment word that wraps
    // Each entry is image-relative: 0010:0005 is linear 105h and 2000:0008 is linear 20008h, past
    // the first 64K.
    mz.relocations = {FarPtr(0, 0x0003), FarPtr(0x0010, 0x0005), FarPtr(0x2000, 0x0008)};
    mz.table = 0x40;
    mz.headerParas = 8;
    auto file = mz.bytes();
    auto res = planProgram(file);
    ASSERT_EQ(res.error, 0);
    ASSERT_EQ(res.plan.relocations.size(), 3u);

    Memory mem;
    loadProgram(mem, res.plan, file, 0x0800, uint16_t(res.plan.needParas));
    // The load segment is the PSP segment 800h plus 10h; the image's offsets are added to its
    // linear address.
    const uint32_t base = 0x0810 * 16;
    EXPECT_EQ(mem.rd16(base + 0x0003), 0x0810);
    EXPECT_EQ(mem.rd16(base + 0x0105), 0x0820);
    // FFF8h + 810h = 10808h, which keeps only its low 16 bits, 0808h.
    EXPECT_EQ(mem.rd16(base + 0x20008), 0x0808);
    EXPECT_EQ(mem.rd16(base + 0x0007), 0x0000) << "only the listed words change";
}

TEST(ProgramLoader, ComImageSitsAtPspOffset100WithAZeroWordOnItsStack) {
    struct Case {
        const char* what;
        uint16_t blockParas;
        uint16_t sp;
    };
    const Case cases[] = {
        {"a block of 64K or more: the segment's last word", 0x9000, 0xFFFE},
        {"exactly 64K", 0x1000, 0xFFFE},
        {"a smaller block: its last word", 0x0200, 0x1FFE},
    };
    std::vector<uint8_t> com = {0xB4, 0x4C, 0xCD, 0x21};
    auto res = planProgram(com);
    ASSERT_EQ(res.error, 0);
    EXPECT_FALSE(res.plan.exe);
    // 100h bytes of PSP, the 4-byte image and a 2-byte stack word come to 106h bytes, rounded up
    // to 11h paragraphs.
    EXPECT_EQ(res.plan.needParas, (0x100u + 4 + 2 + 15) / 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Memory mem;
        // Planted so the check below shows that the loader writes the zero word instead of leaving
        // memory as it was.
        mem.wr16(FarPtr(0x2000, c.sp), 0xBEEF);
        ProgramStart s = loadProgram(mem, res.plan, com, 0x2000, c.blockParas);
        EXPECT_EQ(s.entry, FarPtr(0x2000, 0x100));
        EXPECT_EQ(s.stack, FarPtr(0x2000, c.sp));
        EXPECT_EQ(mem.rd16(FarPtr(0x2000, c.sp)), 0x0000);
        EXPECT_EQ(mem.read(FarPtr(0x2000, 0x100), 4), com);
    }
}

TEST(ProgramLoader, TheSignatureDecidesNotTheName) {
    Mz mz;
    mz.image = bytesOf(16);
    mz.zm = true;
    // A plan is an .EXE when the file starts with either MZ or ZM.
    EXPECT_TRUE(planProgram(mz.bytes()).plan.exe) << "ZM as old linkers wrote it";
    std::vector<uint8_t> mzText = {'M', 'Y'};
    EXPECT_FALSE(planProgram(mzText).plan.exe);
}

TEST(ProgramLoader, BadOrTruncatedFilesAreAnInvalidFormat) {
    auto file = [](auto change) {
        Mz mz;
        mz.image = bytesOf(0x100);
        mz.relocations = {FarPtr(0, 0x10)};
        change(mz);
        return mz.bytes();
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    auto patched = [](std::vector<uint8_t> f, size_t at, uint16_t v) {
        f[at] = uint8_t(v);
        f[at + 1] = uint8_t(v >> 8);
        return f;
    };
    std::vector<uint8_t> shortHeader = file([](Mz&) {});
    shortHeader.resize(0x1B);
    std::vector<uint8_t> cutTable = file([](Mz& mz) { mz.relocations.resize(8, FarPtr(0, 2)); });
    // A 1Ch-byte header plus five 4-byte entries keeps five of the eight entries.
    cutTable.resize(0x1C + 5 * 4);  // the table's last three entries are missing
    const Case cases[] = {
        {"a header cut short", shortHeader},
        {"a header longer than the file", patched(file([](Mz&) {}), 0x08, 0x40)},
        {"a relocation table cut short", cutTable},
        {"a relocation table past the end", patched(file([](Mz&) {}), 0x18, 0xFFF0)},
        {"no pages", patched(file([](Mz&) {}), 0x04, 0)},
        {"a last page of more than 512 bytes",
         file([](Mz& mz) {
             // 513 bytes in a last page cannot fit a 512-byte page.
             mz.pages = 1;
             mz.lastPage = 513;
         })},
        {"pages that end inside the header",
         file([](Mz& mz) {
             // One page whose last page holds 1Ch bytes declares a file shorter than the 20h-byte
             // header.
             mz.pages = 1;
             mz.lastPage = 0x1C;
         })},
        {"a relocation past the image and minimum allocation",
         file([](Mz& mz) {
             // The image's 10h paragraphs plus minAlloc 1 allow 110h bytes; 0011:0000 is linear
             // 110h, the first byte outside them.
             mz.minAlloc = 1;
             mz.relocations = {FarPtr(0x0011, 0x0000)};
         })},
        {"a relocation whose word straddles the end",
         file([](Mz& mz) {
             // 000F:000F is linear FFh, so the word covers FFh and 100h, one byte past the
             // 100h-byte image.
             mz.minAlloc = 0;
             mz.relocations = {FarPtr(0x000F, 0x000F)};
         })},
        {"a .COM larger than FF00h bytes", bytesOf(0xFF01)},
        {"an empty .COM: no program", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(planProgram(c.bytes).error, doserr::kInvalidFormat);
    }
    // FF00h bytes after the 100h-byte PSP fill the 64K segment exactly.
    EXPECT_EQ(planProgram(bytesOf(0xFF00)).error, 0) << "FF00h bytes still fit";
    EXPECT_EQ(planProgram(file([](Mz& mz) {
                  mz.minAlloc = 0;
                  // 000F:000E is linear FEh, so the word ends on the image's last byte.
                  mz.relocations = {FarPtr(0x000F, 0x000E)};
              })).error,
              0)
        << "the image's last word";
}

TEST(ProgramLoader, AShortFileLoadsWhatItHoldsInTheMemoryItsHeaderDeclares) {
    Mz mz;
    mz.image = bytesOf(0x400);
    // A lastPage of 0 counts the last page as full: four pages are 2048 bytes, while the file
    // holds only 420h.
    mz.pages = 4;  // 2048 bytes declared, 0x20 + 0x400 present
    mz.lastPage = 0;
    auto res = planProgram(mz.bytes());
    ASSERT_EQ(res.error, 0);
    // imageSize is what the file holds, while imageParas comes from the declared length minus the
    // header: (800h - 20h) / 16 = 7Eh.
    EXPECT_EQ(res.plan.imageSize, 0x400u);
    EXPECT_EQ(res.plan.imageParas, (2048u - 0x20) / 16);
}

TEST(ProgramLoader, TheBlockIsWhatTheProgramAsksForWithinWhatIsFree) {
    struct Case {
        const char* what;
        uint16_t minAlloc, maxAlloc;
        uint16_t largest;
        uint16_t paras, error;
    };
    // The image takes 10h paragraphs, the PSP 10h.
    const Case cases[] = {
        {"the maximum, when there is room", 0x10, 0x100, 0x9000, 0x120, 0},
        {"all there is, between minimum and maximum", 0x10, 0x8000, 0x1000, 0x1000, 0},
        {"exactly the minimum", 0x10, 0x8000, 0x30, 0x30, 0},
        {"less than the minimum", 0x10, 0x8000, 0x2F, 0, doserr::kInsufficientMemory},
        {"a maximum below the minimum counts as the minimum", 0x40, 0x10, 0x9000, 0x60, 0},
        {"FFFFh: the largest block", 0, 0xFFFF, 0x9000, 0x9000, 0},
        {"neither: loaded high in the largest block", 0, 0, 0x9000, 0x9000, 0},
        {"a minimum beyond any block", 0xFFF0, 0xFFFF, 0xFFFF, 0, doserr::kInsufficientMemory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mz mz;
        // 100h bytes are 10h paragraphs; with the PSP that makes 20h before minAlloc or maxAlloc
        // is added.
        mz.image = bytesOf(0x100);
        mz.minAlloc = c.minAlloc;
        mz.maxAlloc = c.maxAlloc;
        auto res = planProgram(mz.bytes());
        ASSERT_EQ(res.error, 0);
        BlockChoice b = chooseBlock(res.plan, c.largest);
        EXPECT_EQ(b.error, c.error);
        EXPECT_EQ(b.paras, c.paras);
    }
    auto com = planProgram(bytesOf(0x8000)).plan;
    EXPECT_EQ(chooseBlock(com, 0x9000).paras, 0x9000) << "a .COM gets the largest block";
    // A 8000h-byte .COM needs (100h + 8000h + 2 + 15) / 16 = 811h paragraphs, one more than the
    // 810h offered.
    EXPECT_EQ(chooseBlock(com, 0x0810).error, doserr::kInsufficientMemory);
}

TEST(ProgramLoader, LoadedHighTheImageEndsAtTheBlocksTop) {
    Mz mz;
    mz.image = bytesOf(0x100);
    // minAlloc and maxAlloc both zero ask for a load at the top of the block.
    mz.minAlloc = mz.maxAlloc = 0;
    mz.cs = 0x0001;
    mz.relocations = {FarPtr(0, 0)};
    auto file = mz.bytes();
    auto plan = planProgram(file).plan;
    Memory mem;
    ProgramStart s = loadProgram(mem, plan, file, 0x1000, 0x2000);
    // The image's 10h paragraphs end at the block's top: 1000h + 2000h - 10h = 2FF0h.
    EXPECT_EQ(s.loadSegment, 0x1000 + 0x2000 - 0x10);
    EXPECT_EQ(s.entry.seg, s.loadSegment + 1);
    // The relocation at offset 0 adds the load segment to the image's 9090h filler word.
    EXPECT_EQ(mem.rd16(FarPtr(s.loadSegment, 0)), uint16_t(0x9090 + s.loadSegment));
}

}  // namespace
}  // namespace vt
