#pragma once
// Faults of game code (a screen name with no screen, a method nobody offers, an index out of
// range) end the handler that raised them; the frame loop writes them to the log and the game
// goes on.
#include <string>
#include <string_view>

#include "platform/services/Fault.h"

namespace engine {
class Object;
}

namespace casebook {

using GameFault = engine::Fault;

[[noreturn]] void RaiseFault(const std::string& message);

// Calls a method registered by name on the first component of target that offers it: the way
// the core reaches screens of the layers above it. Nobody offering it is a fault naming the
// object and the method.
void CallByName(engine::Object& target, std::string_view method, const std::string& argument = {});

}  // namespace casebook
