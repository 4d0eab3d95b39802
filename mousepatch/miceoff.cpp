/*
 * Runs MICEOFF in two halves. First the screen half draws the menu, reads a version letter and
 * restores the text screen, all before any file call. Then a key of 0 ends the run with the abort
 * message. Any other key has the builder apply that letter's patch set, and a non-empty string
 * from build() is printed as the failure message. Exit code 0 means NOMOUSE.COM was made; 1 means
 * the run was aborted or failed.
 */
#include "mousepatch/miceoff.h"

#include "mousepatch/driver_patcher.h"
#include "lib/dataarea/data_area.h"
#include "mousepatch/menu_screen.h"

namespace vt {

namespace {

using namespace miceoff;

// The program's data area: the video helpers' scratch, then the file calls'.
constexpr dataarea::DataArea kDataArea{{
    {"video scratch", TextDisplay::kScratchBytes},
    {"file scratch", DosCalls::kScratchBytes},
}};

constexpr int kExitCreated = 0;
constexpr int kExitFailed = 1;

class Miceoff : public Program {
public:
    int main(Guest& m, Process& p) override {
        TextDisplay video(m, p.data + kDataArea.offset("video scratch"));
        MenuScreen screen(m, video);
        screen.draw();
        char key = screen.chooseVersion();
        // restore() comes before any print, so the abort, failure or success text lands on the
        // clean text screen and not inside the menu.
        screen.restore();

        DosCalls files(m, p.data + kDataArea.offset("file scratch"));
        if (key == 0) return fail(files, "MICEOFF aborted.");

        NoMouseBuilder builder(m.mem(), p.heap, files);
        std::string failure = builder.build(*patchSetFor(key));
        if (!failure.empty()) return fail(files, failure);

        files.print("NOMOUSE.COM has been created from MOUSE.COM.\r\n\r\n");
        return kExitCreated;
    }

private:
    static int fail(DosCalls& files, const std::string& message) {
        files.print(message + "\r\n");
        return kExitFailed;
    }
};

}  // namespace

void registerMiceoff(ProgramRegistry& registry) {
    registry.add(ProgramEntry{"MICEOFF", kDataArea.paragraphs(), [] { return std::make_unique<Miceoff>(); }});
}

}  // namespace vt
