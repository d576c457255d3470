#pragma once
// The panels find their buttons by path below their own object, as their scene lays them out.
#include <functional>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/ui/Button.h"

namespace casebook {

// The button at path below the component's object, with onClick added to its listeners. A
// path without a button is a fault that names the panel and the path.
engine::Button& WireButton(engine::Component& panel, std::string_view path, std::function<void()> onClick);

}  // namespace casebook
