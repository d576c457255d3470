#pragma once
#include <cstdint>

namespace casebook {

// Where an ad network would place its banner; kept as a facade setting for the networks that
// take one.
enum class BannerPosition : std::int32_t {
    ABSOLUTE = 0,
    TOP_LEFT = 1,
    TOP_CENTER = 2,
    TOP_RIGHT = 3,
    MIDDLE_LEFT = 4,
    MIDDLE_CENTER = 5,
    MIDDLE_RIGHT = 6,
    BOTTOM_LEFT = 7,
    BOTTOM_CENTER = 8,
    BOTTOM_RIGHT = 9,
};

}  // namespace casebook
