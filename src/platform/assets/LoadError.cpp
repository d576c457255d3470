/*
 * Reads JSON through ReadJsonFile and rethrows its JsonError as a LoadError with the same message
 * text.
 */
#include "platform/assets/LoadError.h"

#include "platform/json/JsonMapper.h"

namespace engine {

nlohmann::json ParseJsonFile(const std::filesystem::path& file, const std::string& displayName) {
    try {
        return ReadJsonFile(file, displayName);
    } catch (const JsonError& e) {
        throw LoadError(e.what());
    }
}

}  // namespace engine
