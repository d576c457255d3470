#pragma once
// A window on the loaded cases for inspection during development: it holds the loader's own
// list, not a copy.
#include <vector>

#include "core/ContentData.h"

namespace casebook {

struct JsonDataGrounp {
    std::vector<JsonData>* jsonDataGrounp = nullptr;
};

}  // namespace casebook
