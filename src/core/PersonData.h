#pragma once
// The names of the saved keys. These are what players' stores hold: never rename one.
namespace casebook {

struct PersonData {
    static constexpr const char* maxJsonId = "KIVRAN73maxJsonId";
    static constexpr const char* maxStageId = "KIVRAN73maxStageId";
    static constexpr const char* maxSectionId = "KIVRAN73maxSectionId";
    static constexpr const char* CurrentJsonId = "KIVRAN73JsonId";
    static constexpr const char* CurrentStageId = "KIVRAN73StageId";
    static constexpr const char* CurrentSectionId = "KIVRAN73SectionId";
    static constexpr const char* isShow = "KIVRAN73isShow";
    static constexpr const char* Over = "Over";
    static constexpr const char* First = "First";
    // The other keys of the store, set and read by name across the game.
    static constexpr const char* tili = "tili";
    static constexpr const char* naozi = "naozi";
    static constexpr const char* pd = "pd";
    static constexpr const char* language = "language";
    static constexpr const char* Language = "Language";
};

}  // namespace casebook
