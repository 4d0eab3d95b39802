// The company name on its plate, as the menu and the screensaver write it
// and as the artwork generator checks that the longest name fits: the
// small stroked font at user size 2/1 x 2/1 in colour 0, from x = 320 - 6 x
// length, and again a pixel to the right.
#pragma once

#include <string_view>

#include "demo/framework/menu_layout.h"
#include "demo/framework/styled_text.h"

namespace vt::vtshow {

inline constexpr TextStyle kCompanyNameStyle{.font = graphics::SmallFont,
                                             .size = 0,
                                             .multX = 2,
                                             .divX = 1,
                                             .multY = 2,
                                             .divY = 1,
                                             .colour = 0,
                                             .doubledDx = 1};

// `name` on a plate whose text line is at `y`.
inline void DrawCompanyName(graphics::Graph& g, std::string_view name, int y) {
    DrawStyledText(g, menu::kNameX - menu::kNameCharStep * int(name.size()), y, name, kCompanyNameStyle);
}

}  // namespace vt::vtshow
