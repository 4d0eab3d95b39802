#include "driver/vtdrvr_program.h"

#include "driver/installer.h"

namespace vt {

namespace {

using namespace vtdrvr;

class Vtdrvr : public Program {
public:
    int main(Guest& m, Process& p) override {
        ControllerSetup setup{detectAndProgram, sendRemovalCommands};
        Installer installer(m, p, setup, resident_);
        return installer.run(p.commandTail(m.mem()));
    }

private:
    // Stays alive with the block DOS keeps once the installer ends resident.
    std::unique_ptr<ResidentDriver> resident_;
};

}  // namespace

void registerVtdrvr(ProgramRegistry& registry) {
    registry.add(ProgramEntry{"VTDRVR", Installer::kDataParas, [] { return std::make_unique<Vtdrvr>(); }});
}

}  // namespace vt
