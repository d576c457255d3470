#pragma once
// The music switch that the start menu and the settings screen share. Music counts as off
// only while both of the manager's sources (the music and the button sound) are at 0 or
// below; the switch then turns both to 1, otherwise both to 0. show(on) puts the new state
// on the screen whose button was pressed, then showOther(on) on the other screen: that one
// is reached through the registry, so a missing screen fails after the sound and the first
// picture have already changed. Nothing is saved: every start begins with the scene's volumes.
#include <functional>

namespace casebook {

void RunMusicToggle(const std::function<void(bool on)>& show, const std::function<void(bool on)>& showOther);

}  // namespace casebook
