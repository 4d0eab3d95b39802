/*
 * Builds the table that maps each menu value to the function that runs its section, with a value's
 * entry at index value - 1. The table starts value-initialised, so any value given no section
 * keeps an empty entry.
 */
#include "demo/sections/sections.h"

#include "demo/sections/banking/banking_section.h"
#include "demo/sections/blackjack/blackjack_section.h"
#include "demo/sections/home/home_section.h"
#include "demo/sections/jigsaw/jigsaw_section.h"
#include "demo/sections/keyboard/keyboard_section.h"
#include "demo/sections/maps/map_quiz_section.h"
#include "demo/sections/maze/maze_section.h"
#include "demo/sections/output/output_section.h"
#include "demo/sections/overlay/overlay_section.h"
#include "demo/sections/paint/paint_section.h"
#include "demo/sections/piano/piano_section.h"
#include "demo/sections/poker/poker_section.h"
#include "demo/sections/process/process_section.h"
#include "demo/sections/showcase/showcase_section.h"

namespace vt::vtshow {

const SectionTable& vtshowSections() {
    // A function-local static filled by a lambda that runs at once, so the table is built only on
    // the first call and every later call returns the same object.
    static const SectionTable sections = [] {
        SectionTable s{};
        // Menu value 1 goes to index 0, and value 16 to index 15; values 2 and 3 are given no
        // section.
        s[1 - 1] = ProcessSection;
        s[4 - 1] = ShowcaseSection;
        s[5 - 1] = HomeSection;
        s[6 - 1] = PokerSection;
        s[7 - 1] = BankingSection;
        s[8 - 1] = PianoSection;
        s[9 - 1] = MapQuizSection;
        s[10 - 1] = PaintSection;
        s[11 - 1] = MazeSection;
        s[12 - 1] = JigsawSection;
        s[13 - 1] = BlackjackSection;
        s[14 - 1] = KeyboardSection;
        s[15 - 1] = OverlaySection;
        s[16 - 1] = OutputSection;
        return s;
    }();
    return sections;
}

}  // namespace vt::vtshow
