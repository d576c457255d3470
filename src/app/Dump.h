#pragma once
// The automation dump: one JSON object with the state tests and tools read.
#include <filesystem>

#include <nlohmann/json.hpp>

namespace engine {
class Runtime;
}

namespace casebook {

nlohmann::json DumpState(engine::Runtime& runtime);
void WriteDump(engine::Runtime& runtime, const std::filesystem::path& file);

}  // namespace casebook
