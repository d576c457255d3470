#pragma once
// The language table of the screens' static labels: key=value lines of a text resource,
// loaded when the manager is created. One for the whole run, never replaced; it outlives
// scene loads. Which table is in use is the stored "Language", one of the four names below.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/time/Routines.h"

namespace casebook {

class LocalizationManager {
public:
    static constexpr const char* chinese = "Chinese";
    static constexpr const char* english = "English";
    static constexpr const char* japanese = "Japanese.txt";
    static constexpr const char* russian = "Russian.txt";

    static LocalizationManager& GetInstance();

    // The table's name, which is also its resource name and its streaming-assets file name.
    std::string language;
    std::map<std::string, std::string, std::less<>> dic;

    // The table for the device's language: Chinese (or Simplified Chinese), Japanese,
    // Russian, English for everything else.
    static std::string GetLanguage();
    // Rebuilds the table from the resource of the stored or the device's language.
    void Init();
    // None for a key the table does not have.
    std::optional<std::string> GetValue(std::string_view key) const;
    // Fetches the table's streaming-assets copy across frames and adds the keys the table
    // lacks; run it as a routine of a component.
    engine::Routine Read();

    // Adds the entries of a table text: a line is split at every "=", the key before the
    // first, the value up to the second; nothing is trimmed; the first line of a key wins.
    // A line without "=" is skipped (a non-empty one is logged): one stray line must not
    // cost every entry after it. A line that is not UTF-8 text is skipped and logged too.
    void AddEntries(std::string_view text, const std::string& source);

    // Whether a stored name is one of the four tables.
    static bool IsTableName(std::string_view name);

private:
    LocalizationManager() = default;
    static LocalizationManager* _instance;
};

}  // namespace casebook
