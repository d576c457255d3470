/*
 * Makes a bridge's call through the current runtime's host and logs it only afterwards, so a call
 * that throws leaves no line.
 */
#include "ads/HostRequest.h"

#include "platform/Runtime.h"
#include "platform/services/Log.h"

namespace casebook {

bool HostRequest(const std::optional<engine::HostObject>& jo, std::string_view method, const engine::HostArgs& args,
                 std::string_view logLine) {
    if (!jo) return false;
    engine::Runtime::Current().GetHost().Call(*jo, method, args);
    if (!logLine.empty()) engine::Log::Debug(logLine);
    return true;
}

}  // namespace casebook
