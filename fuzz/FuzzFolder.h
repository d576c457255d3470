#pragma once
// What each fuzz target sets up once: a quiet log, the game's component types, and a scratch
// folder of its own under the system's temporary folder, removed when the fuzzer exits.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/Setup.h"
#include "platform/services/Log.h"

namespace fuzzing {

inline std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

inline void RemoveFolder() {
    std::error_code ec;
    std::filesystem::remove_all(Folder(), ec);
}

inline const std::filesystem::path& StartFuzzer(const std::string& name) {
    engine::Log::SetConsole(false);
    casebook::RegisterAllComponents();
    std::string pattern = (std::filesystem::temp_directory_path() / ("casebook-fuzz-" + name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) std::abort();
    Folder() = pattern;
    std::atexit(RemoveFolder);
    return Folder();
}

}  // namespace fuzzing
