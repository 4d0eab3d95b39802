#include "tapster/menu_demo.h"

#include <array>
#include <cctype>
#include <string>

#include "lib/console/console.h"
#include "lib/runtime/dos_calls.h"
#include "tapster/target_file.h"

namespace vt {

namespace {

constexpr uint16_t kDataParas = (DosCalls::kScratchBytes + 15) / 16;

constexpr char kLeadIn = '\xFF';
constexpr uint8_t kMultiplex = 0x2F;
constexpr uint16_t kTapsterCheck = 0x5C00;
constexpr uint8_t kTapsterInstalled = 0x2C;

// Tapster's command text holds 41 characters; "sz1," leaves the rest for
// the target's name.
constexpr size_t kCommandMax = 41;
constexpr const char* kTargetBase = "TAPDEMO";

struct MenuEntry {
    char key;
    const char* label;
    int top;  // first of the box's three rows
};

constexpr std::array<MenuEntry, 4> kMenu = {{{'1', "Coffee", 6}, {'2', "Tea", 10}, {'3', "Juice", 14}, {'Q', "Quit", 18}}};
constexpr int kBoxLeft = 26, kBoxRight = 55;
constexpr int kChoiceRow = 22, kStatusRow = 24;

const MenuEntry* entryFor(char key) {
    char k = char(std::toupper(static_cast<unsigned char>(key)));
    for (auto& e : kMenu)
        if (e.key == k) return &e;
    return nullptr;
}

class Tapdemo : public Program {
public:
    int main(Guest& m, Process& p) override {
        DosCalls dos(m, p.data);
        Console con(m);
        con.TextMode(3);
        drawMenu(con);
        const bool tapster = tapsterInstalled(m);
        if (tapster) {
            command(dos, "sz1," + targetName(p.path));
            command(dos, "skon");  // a key pressed while waiting for a touch ends the wait
            status(con, "Touch a choice, or press its key.");
        } else {
            status(con, "Tapster is not installed: press a choice's key.");
        }
        for (;;) {
            if (tapster) command(dos, "ts1,-1");
            std::string answer = readAnswer(con, tapster);
            const MenuEntry* e = answer.size() == 1 ? entryFor(answer[0]) : nullptr;
            if (answer == "\x1B" || (e && e->key == 'Q')) break;
            con.GotoXY(1, kChoiceRow);
            con.ClrEol();
            con.GotoXY(kBoxLeft, kChoiceRow);
            con.Write(e ? std::string("You chose ") + e->label + "." : "Not a choice: " + answer);
        }
        if (tapster) command(dos, "en");  // Tapster's settings and targets as a new program finds them
        con.TextMode(3);
        dos.print("Tapster demonstration ended.\r\n");
        return 0;
    }

private:
    static bool tapsterInstalled(Guest& m) {
        Regs r;
        r.ax = kTapsterCheck;
        m.intr(kMultiplex, r);
        return r.al() == kTapsterInstalled;
    }

    // Prints a command to Tapster through DOS, as any program's output. Tapster
    // keeps the next cursor move to itself after a command unless a DOS call
    // other than output comes first; asking for the current drive is one.
    static void command(DosCalls& dos, const std::string& text) {
        dos.print(std::string(2, kLeadIn) + text + "/");
        dos.currentDrive();
    }

    // The target file beside the program ("C:\TOUCH\TAPDEMO"), or the bare
    // name (found through BINPATH) when the path is too long for a command.
    static std::string targetName(const std::string& programPath) {
        std::string dir = programPath.substr(0, programPath.find_last_of('\\') + 1);
        std::string name = dir + kTargetBase;
        return name.size() + 4 <= kCommandMax ? name : kTargetBase;
    }

    // One answer: a zone's text up to its carriage return; after "^" (a
    // key pressed while Tapster waited) that key; from the keyboard alone a
    // single key.
    static std::string readAnswer(Console& con, bool tapster) {
        std::string text;
        for (;;) {
            char c = con.ReadKey();
            if (c == 0) {  // an extended key: its scan code follows
                con.ReadKey();
                continue;
            }
            if (c == '^' && text.empty()) return std::string(1, con.ReadKey());
            if (!tapster || c == '\x1B') return std::string(1, c);
            if (c == '\r') {
                if (!text.empty()) return text;
                continue;
            }
            text += c;
        }
    }

    static void drawMenu(Console& con) {
        con.ClrScr();
        const std::string title = "Tapster demonstration";
        con.GotoXY(int(40 - title.size() / 2), 2);
        con.Write(title);
        for (auto& e : kMenu) {
            const std::string bar(size_t(kBoxRight - kBoxLeft - 1), '\xC4');
            con.GotoXY(kBoxLeft, e.top);
            con.Write("\xDA" + bar + "\xBF");
            std::string label = std::string("  ") + e.key + "   " + e.label;
            label.resize(bar.size(), ' ');
            con.GotoXY(kBoxLeft, e.top + 1);
            con.Write("\xB3" + label + "\xB3");
            con.GotoXY(kBoxLeft, e.top + 2);
            con.Write("\xC0" + bar + "\xD9");
        }
    }

    static void status(Console& con, const std::string& text) {
        con.GotoXY(kBoxLeft, kStatusRow);
        con.Write(text);
    }
};

}  // namespace

std::vector<uint8_t> tapdemoTargetFile() {
    std::vector<tapster::TargetZone> zones;
    for (auto& e : kMenu)
        zones.push_back({int16_t(kBoxLeft), int16_t(kBoxRight), int16_t(e.top), int16_t(e.top + 2),
                         std::string(1, e.key), {}, false});
    return tapster::targetFileImage({1, 80, 1, 25, 1, 15}, zones);
}

ProgramEntry tapdemoEntry() {
    return ProgramEntry{"TAPDEMO", kDataParas, [] { return std::make_unique<Tapdemo>(); }};
}

void registerTapdemo(ProgramRegistry& registry) { registry.add(tapdemoEntry()); }

}  // namespace vt
