#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine {

// A scene, template or content file that cannot be used; the message names the file and the
// place in it.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Parses a JSON file; a syntax error becomes a LoadError with line and column.
nlohmann::json ParseJsonFile(const std::filesystem::path& file, const std::string& displayName);

}  // namespace engine
