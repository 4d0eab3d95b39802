// Video poker's screen drawn from its image sets: the whole machine at the
// start (the picture, both sets loaded, the pay table, the bet and the
// meters), and each part as the game changes it: a card's face or back,
// the labels with one lit, a pay-table column plain or lit, the bet, a
// meter's number. The section calls it as it plays; the benchmark draws the
// whole screen with it.
#pragma once

#include <cstdint>

#include "demo/framework/framework.h"
#include "demo/sections/poker/poker_layout.h"

namespace vt::vtshow::poker {

// The image sets the files are loaded into.
inline constexpr int kCardSet = 1, kTableSet = 2;

class PokerScreen {
public:
    explicit PokerScreen(Framework& fw) : fw_(fw) {}

    // With graphics open: POKER.PIC, POKER2.IMG into set 1 and POKER3.IMG
    // into set 2, the labels plain, the pay table with column `bet` lit,
    // the bet, the credits and the win.
    void DrawScreen(int bet, int credits, int win);

    // Card `card` face up at place p (1-5), or its back.
    void ShowFace(int p, uint16_t card);
    void ShowBack(int p);
    // The pay table's labels, category `lit` highlighted (0: none).
    void DrawLabels(int lit);
    // Column c's payouts, in lit or plain digits.
    void DrawColumn(int c, bool lit);
    void DrawBet(int bet);
    // The meter's bar cleared in solid kMeterColour and `n` centred on it.
    void DrawMeter(const Meter& m, int n);

private:
    void DrawNumber(unsigned n, int x, int y, int firstImage, int width, bool centred);

    Framework& fw_;
};

}  // namespace vt::vtshow::poker
