// Text on a graphics screen in one call: the 8x8 font or a stroked font (the
// small or the gothic one) at a size or a user size, in a colour, at a
// place, and optionally drawn a second time a pixel to the side, which is
// how the sections thicken their captions. The library's text settings and
// colour are put back afterwards, so a caption leaves nothing behind for
// the drawing that follows.
//
// A header of its own, on the graphics library alone: the artwork generator
// (tools/artwork) writes its previews' captions with the same rules.
#pragma once

#include <string_view>

#include "lib/graphics/graph.h"

namespace vt::vtshow {

struct TextStyle {
    int font = graphics::DefaultFont;  // DefaultFont (8x8), SmallFont or GothicFont
    int size = 1;                      // 0: the user size below (stroked fonts)
    int multX = 1, divX = 1, multY = 1, divY = 1;
    int colour = 15;
    int direction = graphics::HorizDir;
    int horizontal = graphics::LeftText, vertical = graphics::TopText;
    // Not 0: the text again this many pixels to the right (negative: left).
    int doubledDx = 0;
};

namespace styled_text_detail {
inline void apply(graphics::Graph& g, const TextStyle& s) {
    g.setTextStyle(s.font, s.direction, s.size);
    g.setTextJustify(s.horizontal, s.vertical);
    if (s.size == 0) g.setUserCharSize(s.multX, s.divX, s.multY, s.divY);
}
}  // namespace styled_text_detail

// Draws `text` at (x, y) in `style`; the text settings and the colour as
// they were.
inline void DrawStyledText(graphics::Graph& g, int x, int y, std::string_view text, const TextStyle& style) {
    const graphics::Graph::TextSettings settings = g.getTextSettings();
    const int colour = g.getColor();
    styled_text_detail::apply(g, style);
    g.setColor(style.colour);
    g.outTextXY(x, y, text);
    if (style.doubledDx != 0) g.outTextXY(x + style.doubledDx, y, text);
    g.setTextSettings(settings);
    g.setColor(colour);
}

// The width `text` takes in `style` (a doubled text's second copy not
// counted); the text settings as they were.
inline int StyledTextWidth(graphics::Graph& g, std::string_view text, const TextStyle& style) {
    const graphics::Graph::TextSettings settings = g.getTextSettings();
    styled_text_detail::apply(g, style);
    const int width = g.textWidth(text);
    g.setTextSettings(settings);
    return width;
}

}  // namespace vt::vtshow
