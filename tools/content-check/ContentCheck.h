#pragma once
// Checks the content of an assembled assets folder the way the game will read it: the stage
// configuration, every configured case in Chinese and English, and the pictures they name.
#include <filesystem>
#include <string>
#include <vector>

namespace tools {

// One line per problem, "<file>: <JSON pointer>: <what is wrong>", files named relative to
// the assets folder. Empty when the content is sound.
std::vector<std::string> CheckContent(const std::filesystem::path& assetsDir);

}  // namespace tools
