// TAPSTER on the kit's session: installation, the command channel through
// DOS and the video BIOS, the key queue, touch screens with touches on the
// glass, the error beeps and removal.
#include <gtest/gtest.h>

#include "tests/support/tapster_test_support.h"

namespace vt::tapster::testing {
namespace {

TEST_F(TapsterTest, InstallsOnceTakesANewLeadInAndIsRemoved) {
    FarPtr keyboardBefore = machine().vector(0x16);
    install();
    EXPECT_TRUE(said("Tapster installed."));
    uint16_t seg = tapsterSegment();
    for (uint8_t n : layout::kHookedInterrupts) EXPECT_EQ(machine().vector(n).seg, seg) << int(n);
    EXPECT_EQ(mem().rdFar(FarPtr(seg, uint16_t(layout::kSavedVectors + 4))), keyboardBefore);

    EXPECT_EQ(exec("TAPSTER"), 4);
    EXPECT_TRUE(said("Tapster already installed."));
    EXPECT_EQ(exec("TAPSTER -b2,100"), 4);
    EXPECT_TRUE(said("-b flag cannot be updated. Extract and reinstall."));
    EXPECT_EQ(exec("TAPSTER -i65"), 4);
    EXPECT_TRUE(said("-i flag cannot be updated. Extract and reinstall."));
    EXPECT_EQ(exec("TAPSTER -c123"), 0);
    EXPECT_TRUE(said("Tapster flags updated."));

    Keys keys;
    bool multiplexAnswered = false;
    body = [&](Machine& m, Process& p) {
        Regs r;
        r.ax = 0x5C00;
        m.intr(0x2F, r);
        multiplexAnswered = r.al() == 0x2C;
        dosPrint(m, p, "{{ver/");
        keys = drain(m);
        return 0;
    };
    EXPECT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_TRUE(multiplexAnswered);
    EXPECT_EQ(keys, keysOf("1.2\r"));

    // The driver counts Tapster as a user until it is removed.
    EXPECT_EQ(exec("VTDRVR -x"), 1);
    EXPECT_EQ(exec("TAPSTER -x"), 0);
    EXPECT_TRUE(said("Tapster successfully extracted."));
    EXPECT_EQ(machine().vector(0x16), keyboardBefore);
    EXPECT_EQ(exec("TAPSTER -x"), 5);
    EXPECT_TRUE(said("Tapster not installed."));
    EXPECT_EQ(exec("VTDRVR -x"), 0);
}

TEST_F(TapsterTest, VerTypesTheVersionAndLeavesTheScreenAlone) {
    install();
    Keys keys;
    body = [&](Machine& m, Process& p) {
        dosPrint(m, p, "before" + command("ver") + "after");
        keys = readKeys(m, 4);
        return 0;
    };
    EXPECT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_EQ(keys, keysOf("1.2\r"));
    EXPECT_TRUE(screenHas("beforeafter"));
}

TEST_F(TapsterTest, ASingleLeadInLosesOnlyItself) {
    install();
    bool keyWaits = true;
    body = [&](Machine& m, Process&) {
        biosPrint(m, "x\xFF" "Ay");
        keyWaits = keyWaiting(m);
        return 0;
    };
    EXPECT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_TRUE(screenHas("xAy"));
    EXPECT_FALSE(keyWaits);
}

// An ordinary program reads the keys with DOS's buffered line input
// (function 0Ah), which takes them through INT 16h.
TEST_F(TapsterTest, DosLineInputReadsTheTypedKeys) {
    install();
    std::string line;
    body = [&](Machine& m, Process& p) {
        dosPrint(m, p, command("kfYes"));
        FarPtr buffer = p.data + 0x200;
        m.mem().wr8(buffer, 20);
        Regs r;
        r.ax = 0x0A00;
        r.ds = buffer.seg;
        r.dx = buffer.off;
        m.intr(0x21, r);
        line = m.mem().readUntil(buffer + 2, '\r', m.mem().rd8(buffer + 1));
        return 0;
    };
    EXPECT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_EQ(line, "Yes");
}

// A spy under Tapster's DOS hook sees the key queue when DOS itself returns:
// still empty, so the command ran after the call and not inside it.
TEST_F(TapsterTest, ACommandPrintedThroughDosRunsAfterTheCall) {
    install();
    int countAtDosReturn = -1, countAfterCall = -1;
    body = [&](Machine& m, Process& p) {
        uint16_t seg = m.vector(0x2F).seg;
        FarPtr slot(seg, uint16_t(layout::kSavedVectors + 8));
        FarPtr dos = m.mem().rdFar(slot);
        FarPtr spy = p.data + 0x300;
        m.registerRoutine(spy, [&, dos, seg](Regs& r) {
            uint8_t ah = r.ah();
            m.farCall(dos, r);
            if (ah == 0x09) countAtDosReturn = m.mem().rd16(FarPtr(seg, layout::kKeyCount));
        });
        m.mem().wrFar(slot, spy);
        dosPrint(m, p, command("ver"));
        countAfterCall = m.mem().rd16(FarPtr(seg, layout::kKeyCount));
        m.mem().wrFar(slot, dos);
        drain(m);
        return 0;
    };
    EXPECT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_EQ(countAtDosReturn, 0);
    EXPECT_EQ(countAfterCall, 4);
}

TEST_F(TapsterTest, KeyFakeKeepsLetterCaseAndAtMost25Keys) {
    install();
    Keys keys, overflow;
    body = [&](Machine& m, Process& p) {
        dosPrint(m, p, command("KF Mixed~-59~x"));
        keys = drain(m);
        dosPrint(m, p, command("kf" + std::string(30, 'z')));
        overflow = drain(m);
        return 0;
    };
    EXPECT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_EQ(keys, (Keys{' ', 'M', 'i', 'x', 'e', 'd', 0x3B00, 'x', kEnter}));
    EXPECT_EQ(overflow, Keys(25, 'z'));
}

// With the empty setting a separator leads each result: a key check that
// meets it reports no key once and consumes it.
TEST_F(TapsterTest, ASeparatorIsReportedAsNoKeyOnce) {
    install();
    std::vector<bool> checks;
    Keys keys;
    body = [&](Machine& m, Process& p) {
        dosPrint(m, p, command("se+"));
        dosPrint(m, p, command("kfA"));
        checks.push_back(keyWaiting(m));
        checks.push_back(keyWaiting(m));
        keys = readKeys(m, 2);
        // A read passes over the separator.
        dosPrint(m, p, command("kfB"));
        Keys read = readKeys(m, 2);
        keys.insert(keys.end(), read.begin(), read.end());
        return 0;
    };
    EXPECT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_EQ(checks, (std::vector<bool>{false, true}));
    EXPECT_EQ(keys, (Keys{'A', kEnter, 'B', kEnter}));
}

// A command longer than the capture buffer keeps overwriting its last
// position; nothing between the command text and the key queue is touched.
TEST_F(TapsterTest, ALongCommandStaysInsideTheCommandText) {
    install();
    uint16_t seg = tapsterSegment();
    const uint16_t gap = layout::kKeyQueue - (layout::kCommandText + layout::kCommandBytes);
    mem().fill(FarPtr(seg, layout::kCommandText + layout::kCommandBytes), gap, 0xA5);
    Keys keys;
    body = [&](Machine& m, Process& p) {
        dosPrint(m, p, command("kf" + std::string(37, 'a') + std::string(30, 'b')));
        keys = drain(m);
        return 0;
    };
    EXPECT_EQ(exec("C:\\TPROG"), 0);
    EXPECT_EQ(mem().read(FarPtr(seg, layout::kCommandText + layout::kCommandBytes), gap),
              std::vector<uint8_t>(gap, 0xA5));
    // 38 characters of text; the 39th is where the end landed.
    Keys expected(25, 'a');
    EXPECT_EQ(keys, expected);
}

}  // namespace
}  // namespace vt::tapster::testing
