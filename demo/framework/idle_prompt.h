// The idle timeout's prompt ("Touch screen if you need more time") on each
// kind of screen VTSHOW shows: the text screen's pop-up from the screen
// resource, a box of console text on the four-colour screen, a panel in
// the library's 8x8 font on the 16- and 256-colour screens. The screen's
// kind is told once from the video mode; Show draws the prompt, keeping
// what it covers, and Restore puts that back when a touch answers.
//
//   const auto prompt = IdlePrompt::For(fw, fw.VideoMode());
//   prompt->Show();
//   ... if (answered) prompt->Restore();
#pragma once

#include <cstdint>
#include <memory>

namespace vt::vtshow {

class Framework;

class IdlePrompt {
public:
    // The prompt for the BIOS video mode `videoMode`: modes 3 and 7, 4, and
    // 18 and 19 while the library's screen is open; one that shows nothing
    // in any other.
    static std::unique_ptr<IdlePrompt> For(Framework& fw, uint8_t videoMode);

    virtual ~IdlePrompt() = default;
    virtual void Show() = 0;
    virtual void Restore() = 0;
};

}  // namespace vt::vtshow
