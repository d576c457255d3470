/*
 * Maps language tags to the device language and back, and screens addresses before they leave the
 * game. Both use Lower, so letter case does not matter in a tag or in an address scheme.
 */
#include "platform/services/System.h"

#include <algorithm>
#include <cctype>

#include "platform/services/Log.h"

namespace engine {

namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    // Taking unsigned char matters: tolower is undefined for negative values, which bytes above
    // 127 can be.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    // Lets "zh_TW" match the same tests as "zh-TW".
    std::replace(out.begin(), out.end(), '_', '-');
    return out;
}
}  // namespace

SystemLanguage ParseLanguageTag(std::string_view tag) {
    const std::string t = Lower(tag);
    // Without a hyphen, find gives npos and the whole tag is the primary part.
    const std::string primary = t.substr(0, t.find('-'));
    if (primary == "zh") {
        if (t == "zh") return SystemLanguage::Chinese;
        // The script or the region decides: "zh-Hant-SG" and "zh-HK" are Traditional, while
        // "zh-CN" falls through to Simplified.
        if (t.find("hant") != std::string::npos || t.ends_with("-tw") || t.ends_with("-hk") || t.ends_with("-mo"))
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    if (primary == "en") return SystemLanguage::English;
    if (primary == "ja") return SystemLanguage::Japanese;
    if (primary == "ru") return SystemLanguage::Russian;
    return SystemLanguage::Other;
}

const char* LanguageTag(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Chinese: return "zh";
        case SystemLanguage::ChineseSimplified: return "zh-Hans";
        case SystemLanguage::ChineseTraditional: return "zh-Hant";
        case SystemLanguage::English: return "en";
        case SystemLanguage::Japanese: return "ja";
        case SystemLanguage::Russian: return "ru";
        case SystemLanguage::Other: return "other";
    }
    return "other";
}

bool System::OpenUrl(std::string_view url) {
    const std::string u(url);
    const std::string lower = Lower(u.substr(0, 8));
    const bool web = lower.starts_with("https://") || lower.starts_with("http://");
    if (!web || u.find_first_of(" \t\r\n\"'<>") != std::string::npos) {
        Log::Error("refused to open '" + u + "': only http and https addresses are opened");
        return false;
    }
    // Recorded before the opener runs, so an address is listed even if opening fails. With no
    // opener set, the call still reports success.
    opened_.push_back(u);
    return opener_ ? opener_(u) : true;
}

}  // namespace engine
