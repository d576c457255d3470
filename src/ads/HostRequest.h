#pragma once
// How both ad bridges talk to the host activity.
#include <optional>
#include <string_view>

#include "platform/host/HostBridge.h"

namespace casebook {

// One instance call by method name on the host object, then the bridge's line in the debug
// log. Without a host object the request is dropped without a word, its log line included.
// Returns whether the call went out.
bool HostRequest(const std::optional<engine::HostObject>& jo, std::string_view method, const engine::HostArgs& args,
                 std::string_view logLine);

}  // namespace casebook
