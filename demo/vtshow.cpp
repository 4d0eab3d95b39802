/*
 * Registers VTSHOW with the DOS program registry: its data area size in paragraphs, and a factory
 * whose program runs the demo with the VTSHOW sections.
 */
#include "demo/vtshow.h"

#include <memory>

#include "demo/framework/startup.h"
#include "demo/sections/sections.h"

namespace vt {

namespace {

class Vtshow : public Program {
public:
    int main(Guest& g, Process& p) override { return vtshow::RunVtshow(g, p, vtshow::vtshowSections()); }
};

}  // namespace

void registerVtshow(ProgramRegistry& registry) {
    registry.add(
        ProgramEntry{"VTSHOW", vtshow::kVtshowDataArea.paragraphs(), [] { return std::make_unique<Vtshow>(); }});
}

}  // namespace vt
