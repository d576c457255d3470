#pragma once
// Object paths: child names separated by slashes ("Canvas/GamePanel/UI"). Empty segments (a
// leading, doubled or trailing slash) name nothing and are skipped.
#include <string_view>
#include <vector>

namespace engine {

inline std::vector<std::string_view> PathSegments(std::string_view path) {
    std::vector<std::string_view> out;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        if (!part.empty()) out.push_back(part);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return out;
}

}  // namespace engine
