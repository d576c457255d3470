/*
 * Throws GameFault with a given message, and turns a by-name call that no component of the target
 * takes into such a fault.
 */
#include "core/GameFault.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"

namespace casebook {

void RaiseFault(const std::string& message) { throw GameFault(message); }

void CallByName(engine::Object& target, std::string_view method, const std::string& argument) {
    if (!engine::ComponentRegistry::CallMethod(target, method, argument))
        RaiseFault(target.Path() + " has no component that offers " + std::string(method));
}

}  // namespace casebook
