// Video poker (menu value 6): a five-card draw machine on the 640x480,
// 16-colour screen. Bet one to five coins from 50 credits, deal, hold cards
// by touching them (a finger sliding across the cards holds or lets go of
// each once), draw, and the pay table pays; credits count up on a win and
// down when cashing out. All of it is POKER.PIC with the cards, buttons and
// banner of POKER2.IMG and the pay table's labels and digits of POKER3.IMG.
#pragma once

#include "demo/framework/framework.h"

namespace vt::vtshow {

// Runs until cash out, the idle timeout or a key; returns at once when
// graphics cannot be opened.
void PokerSection(Framework& fw);

}  // namespace vt::vtshow
