#include "tapster/tapster_program.h"

#include "tapster/installer.h"

namespace vt {

namespace {

class Tapster : public Program {
public:
    int main(Guest& m, Process& p) override {
        tapster::Installer installer(m, p, resident_);
        return installer.run(p.commandTail(m.mem()));
    }

private:
    // Stays alive with the block DOS keeps once the installer ends resident.
    std::unique_ptr<tapster::Resident> resident_;
};

}  // namespace

void registerTapster(ProgramRegistry& registry) {
    registry.add(ProgramEntry{"TAPSTER", tapster::Installer::kDataParas, [] { return std::make_unique<Tapster>(); }});
}

}  // namespace vt
