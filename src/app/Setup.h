#pragma once
// What the program registers before the scene loads: every component class, and the one
// list that orders their start steps.
#include <functional>

#include <nlohmann/json.hpp>

namespace casebook {

void RegisterAllComponents();

// One per layer of the game, each in its own file (RegisterCore.cpp, ...).
void RegisterCore();
void RegisterAds();
void RegisterPlay();
void RegisterScreens();

// Game state that the automation dump reports beside the engine's.
using DumpExtension = std::function<void(nlohmann::json&)>;
void SetDumpExtension(DumpExtension extension);
const DumpExtension& GetDumpExtension();

}  // namespace casebook
