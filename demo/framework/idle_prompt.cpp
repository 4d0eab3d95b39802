#include "demo/framework/idle_prompt.h"

#include <string>

#include "demo/framework/framework.h"
#include "demo/framework/heap_block.h"
#include "demo/framework/styled_text.h"

namespace vt::vtshow {

namespace {

const char* const kPromptLines[] = {"Touch screen", "if you need ", " more time  "};

// The TIMEOUT window of the screen resource, over the cells it covers.
class TextPrompt final : public IdlePrompt {
public:
    explicit TextPrompt(Framework& fw) : fw_(fw) {}

    void Show() override {
        ScreenEngine& screens = fw_.screens;
        popup_ = screens.OpenPopup(fw_.textVideo(), screens.FindEntry("EQUALIZE", false),
                                   screens.FindEntry("TIMEOUT", true));
    }
    void Restore() override {
        if (popup_.shown()) ScreenEngine::ClosePopup(fw_.textVideo(), popup_);
    }

private:
    Framework& fw_;
    Popup popup_;
};

// The four-colour screen: a solid box in colour 1 through the CGA unit,
// the lines in console text in colour 2 on it; the block under it saved.
class CgaPrompt final : public IdlePrompt {
public:
    explicit CgaPrompt(Framework& fw) : fw_(fw), saved_(fw, kSaveBytes) {}

    void Show() override {
        graphics::Cga& cga = fw_.cga;
        Console& console = fw_.console;
        cga.CgaGetBlock(saved_.at(), kLeft, kTop, kRight, kBottom);
        graphics::CgaPattern solid;
        solid.fill(0xFF);
        cga.CgaSetPattern(solid);
        cga.CgaPatternBox(kLeft, kTop, kBoxRight, kBottom, 1);
        const int x = console.WhereX(), y = console.WhereY();
        const uint8_t attribute = console.TextAttr;
        console.TextAttr = 2;
        for (int i = 0; i < 3; ++i) {
            console.GotoXY(kTextColumn, kTextRow + i);
            console.Write(kPromptLines[i]);
        }
        console.GotoXY(x, y);
        console.TextAttr = attribute;
    }
    void Restore() override { fw_.cga.CgaPutBlock(saved_.at(), kLeft, kBottom); }

private:
    // The block saved, the box drawn, the text cells.
    static constexpr int kLeft = 112, kTop = 96, kRight = 224, kBottom = 128, kBoxRight = 216;
    static constexpr int kTextColumn = 15, kTextRow = 13;
    static constexpr uint16_t kSaveBytes = 2000;

    Framework& fw_;
    HeapBlock saved_;
};

// The 16- and 256-colour screens: where the prompt goes, and the 8x8
// font's size and line step there.
struct PanelPlace {
    int x, y, right, bottom, size, lineStep;
};
constexpr PanelPlace kVgaPlace{216, 192, 432, 274, 2, 16};
constexpr PanelPlace kVga256Place{112, 96, 224, 128, 1, 8};

// A black panel with a shaded shadow in the 8x8 font's block characters,
// the lines in light red on it; the image under it saved.
class PanelPrompt final : public IdlePrompt {
public:
    PanelPrompt(Framework& fw, const PanelPlace& at)
        : fw_(fw), at_(at), saved_(fw, fw.graph.imageSize(at.x, at.y, at.right, at.bottom)) {}

    void Show() override {
        graphics::Graph& graph = fw_.graph;
        graph.getImage(at_.x, at_.y, at_.right, at_.bottom, saved_.at());
        const std::string solid(12, '\xDB');
        const std::string panelLines[] = {solid, solid + '\xB1', solid + '\xB1', ' ' + std::string(12, '\xB1')};
        const TextStyle panel{.size = at_.size, .colour = 0}, text{.size = at_.size, .colour = 12};
        for (int i = 0; i < 4; ++i) DrawStyledText(graph, at_.x, at_.y + i * at_.lineStep, panelLines[i], panel);
        for (int i = 0; i < 3; ++i) DrawStyledText(graph, at_.x, at_.y + i * at_.lineStep, kPromptLines[i], text);
    }
    void Restore() override { fw_.graph.putImage(at_.x, at_.y, saved_.at(), graphics::CopyPut); }

private:
    Framework& fw_;
    PanelPlace at_;
    HeapBlock saved_;
};

// A screen the prompt has no place on: the timeout waits for its answer
// all the same.
class NoPrompt final : public IdlePrompt {
public:
    void Show() override {}
    void Restore() override {}
};

}  // namespace

std::unique_ptr<IdlePrompt> IdlePrompt::For(Framework& fw, uint8_t videoMode) {
    switch (videoMode) {
        case 3:
        case 7: return std::make_unique<TextPrompt>(fw);
        case 4: return std::make_unique<CgaPrompt>(fw);
        case 18:
        case 19:
            if (fw.graph.active()) return std::make_unique<PanelPrompt>(fw, videoMode == 18 ? kVgaPlace : kVga256Place);
            break;
        default: break;
    }
    return std::make_unique<NoPrompt>();
}

}  // namespace vt::vtshow
