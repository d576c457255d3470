#pragma once
// What the objects of a scene use of the engine around them: game time, timers, routines,
// tweens, sound, glyph measures and the screen. The runtime hands its own to its scene, so
// that components reach them through the scene they belong to; a piece left unset (a scene
// outside a runtime) is null, and what would use it does without or raises a Fault.
namespace engine {

class AudioBackend;
class Clock;
class FontMetrics;
class Routines;
class System;
class Timers;
class Tweens;

struct SceneServices {
    const Clock* clock = nullptr;
    Timers* timers = nullptr;
    Routines* routines = nullptr;
    Tweens* tweens = nullptr;
    AudioBackend* audio = nullptr;
    FontMetrics* fonts = nullptr;
    const System* system = nullptr;
};

}  // namespace engine
