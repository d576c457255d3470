#pragma once
namespace engine {
// Registers the engine's own components (widgets, audio, layout) with the registry; the
// game registers its own classes beside them.
void RegisterEngineComponents();
}  // namespace engine
