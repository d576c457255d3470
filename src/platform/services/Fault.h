#pragma once
// A fault in game code (a screen name with no screen, an index out of range) ends the
// handler that raised it; the frame loop logs it and the game goes on.
#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "platform/services/Log.h"

namespace engine {

// What game code raises when a handler cannot go on: a path that leads nowhere, a method that
// no component offers. The message says what was looked for and where.
class Fault : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class F>
bool RunGuarded(std::string_view context, F&& fn) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(context) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(context) + ": unknown error");
    }
    return false;
}

// The same, with the context built only when something went wrong (hot paths).
template <class F, class D>
bool RunGuardedLazy(F&& fn, D&& describe) {
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception& e) {
        Log::Error(std::string(describe()) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(describe()) + ": unknown error");
    }
    return false;
}

}  // namespace engine
