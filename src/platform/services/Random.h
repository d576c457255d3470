#pragma once
// The game's random draws; seeded, so that a headless run is repeatable.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint32_t seed = 0) : gen_(seed) {}
    void Seed(std::uint32_t seed) { gen_.seed(seed); }
    // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
    }

private:
    std::mt19937 gen_;
};

}  // namespace engine
