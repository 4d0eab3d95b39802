// The results VTSCOPE shows after gathering: the controller's ROM revision,
// self-tests, screen drivers and gain levels, and its counters.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "diag/vtscope/acq_record.h"
#include "diag/vtscope/vireo_protocol.h"

namespace vt::vtscope {

struct ScreenText {
    int col = 0, row = 0;  // from 1
    std::string text;
    bool operator==(const ScreenText&) const = default;
};

// Every line of the results, with its position. `vireoType` is the type
// of a Vireo controller, nothing for the older protocol.
std::vector<ScreenText> resultsScreen(const AcqRecord& record, std::optional<VireoType> vireoType);

}  // namespace vt::vtscope
