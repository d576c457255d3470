/*
 * Picks one of four language tables, parses it into dic and answers lookups from there. Init
 * chooses the name, stored or by device, and loads the resource; Read may later fetch the
 * streaming-assets file of the same name. Both feed AddEntries, which never replaces a key already
 * present, so the resource's captions win over the fetched ones.
 */
#include "core/LocalizationManager.h"

#include <memory>

#include "core/PersonData.h"
#include "platform/Runtime.h"
#include "platform/assets/WebRequest.h"
#include "platform/services/Log.h"
#include "platform/ui/TextLayout.h"

namespace casebook {

LocalizationManager* LocalizationManager::_instance = nullptr;

// Creating the manager loads nothing: language and dic stay empty until Init runs, and Read needs
// the language that Init sets.
LocalizationManager& LocalizationManager::GetInstance() {
    if (!_instance) _instance = new LocalizationManager();
    return *_instance;
}

bool LocalizationManager::IsTableName(std::string_view name) {
    return name == chinese || name == english || name == japanese || name == russian;
}

std::string LocalizationManager::GetLanguage() {
    switch (engine::Runtime::Current().GetSystem().Language()) {
        case engine::SystemLanguage::Chinese:
        case engine::SystemLanguage::ChineseSimplified: return chinese;
        case engine::SystemLanguage::Japanese: return japanese;
        case engine::SystemLanguage::Russian: return russian;
        default: return english;
    }
}

void LocalizationManager::Init() {
    auto& rt = engine::Runtime::Current();
    // Cleared before the load, so a failed load leaves no captions of the former language behind,
    // and GetValue then finds nothing.
    dic.clear();
    // The stored name becomes a resource name and a file path: only the four tables count.
    const std::string stored = rt.GetStore().GetString(PersonData::Language);
    if (!stored.empty() && !IsTableName(stored))
        engine::Log::Warning("the stored Language '" + stored + "' is not a language table; using the device's language");
    // An empty stored name is no table name either, so a first run takes the device's language
    // without the warning above.
    language = IsTableName(stored) ? stored : GetLanguage();
    const auto text = rt.GetResources().LoadText(language);
    if (!text || text->empty()) {
        engine::Log::Error(language + (text ? ": the language table is empty" : ": no such language table") +
                           "; the localised labels stay empty");
        return;
    }
    AddEntries(*text, language);
}

std::optional<std::string> LocalizationManager::GetValue(std::string_view key) const {
    if (auto it = dic.find(key); it != dic.end()) return it->second;
    return std::nullopt;
}

namespace {

// A table is text: a line that is not UTF-8 (or holds a NUL) is binary data, not a caption.
bool IsText(std::string_view line) {
    if (line.find('\0') != std::string_view::npos) return false;
    std::size_t pos = 0;
    while (pos < line.size()) {
        const std::size_t start = pos;
        // A decoded U+FFFD usually marks malformed bytes, but the text may hold that character
        // itself; only its own three-byte spelling passes.
        if (engine::DecodeUtf8(line, pos) == 0xFFFD && line.substr(start, 3) != "\xEF\xBF\xBD") return false;
    }
    return true;
}

}  // namespace

void LocalizationManager::AddEntries(std::string_view text, const std::string& source) {
    // A binary file would otherwise log a line for each of its lines.
    constexpr int kShown = 5;
    int skipped = 0;
    // Counting goes on past kShown so that the closing warning can give the rest: 8 bad lines log
    // five warnings, then "3 more lines".
    auto skip = [&](std::size_t number, const char* why) {
        if (++skipped <= kShown)
            engine::Log::Warning(source + ": line " + std::to_string(number) + " " + why + " and is skipped");
    };
    std::size_t start = 0, number = 0;
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++number;
        const auto eq = line.find('=');
        if (!IsText(line)) {
            skip(number, "is not UTF-8 text");
        } else if (eq == std::string_view::npos) {
            // Blank lines pass silently, among them the empty one that follows a final newline.
            if (!line.empty()) skip(number, "has no '='");
        } else {
            // For "title=Case=old" the signs stand at 5 and 10, so the value is the 4 characters
            // from 6, "Case"; the rest is dropped.
            const auto second = line.find('=', eq + 1);
            const std::string_view value =
                line.substr(eq + 1, second == std::string_view::npos ? std::string_view::npos : second - eq - 1);
            // emplace leaves an existing key as it is, which makes the first line win within a
            // text and across texts.
            dic.emplace(std::string(line.substr(0, eq)), std::string(value));
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (skipped > kShown)
        engine::Log::Warning(source + ": " + std::to_string(skipped - kShown) + " more lines like these are skipped");
}

engine::Routine LocalizationManager::Read() {
    auto& rt = engine::Runtime::Current();
    auto& requests = rt.GetWebRequests();
    const std::string path = requests.FolderPath() + "/" + language;
    // The wait's lambda holds its own share of the request, which keeps it alive while the routine
    // is suspended.
    const std::shared_ptr<engine::WebRequest> request = requests.Get(path);
    // A named awaiter: GCC destroys a temporary one twice once the routine resumes.
    engine::WaitUntil done{[request] { return request->IsDone(); }};
    co_await done;
    if (!request->Succeeded()) {
        engine::Log::Error(request->Error());
        co_return;
    }
    AddEntries(request->Text(), path);
}

}  // namespace casebook
