#pragma once
// The stage configurations loaded so far, kept for inspection during development.
#include <vector>

#include "core/ContentData.h"

namespace casebook {

struct StageDataGrounp {
    std::vector<StageConfigData> stageConfig;
};

}  // namespace casebook
