// The language-table parser on any bytes, as a resource and as its streaming-assets copy
// read over an existing table.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/LocalizationManager.h"
#include "platform/services/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetConsole(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto& table = casebook::LocalizationManager::GetInstance();
    table.dic.clear();
    table.AddEntries(text, "fuzz");
    table.AddEntries(text.substr(size / 2), "fuzz copy");
    for (const auto& [key, value] : table.dic) (void)table.GetValue(key);
    engine::Log::Clear();
    return 0;
}
