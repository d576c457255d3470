// The content mapper on any text: the stage configuration and a case file, each read the way
// the loader reads them (every problem collected, the rest kept) and the way the tools read
// them (the first problem thrown). Either ends in a record or a JsonError, never anything else.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/ContentData.h"
#include "platform/json/JsonMapper.h"

namespace {

template <class T>
void Map(std::string_view text) {
    std::vector<engine::JsonError> problems;
    const T collected = engine::MapJsonText<T>(text, "fuzz", {.problems = &problems, .reportUnknownKeys = true});
    for (const auto& p : problems) (void)p.what();
    try {
        (void)engine::MapJsonText<T>(text, "fuzz");
    } catch (const engine::JsonError&) {
    }
    (void)collected;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Map<casebook::StageConfigData>(text);
    Map<casebook::JsonData>(text);
    return 0;
}
