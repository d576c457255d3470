/*
 * Keeps the one table that pairs each PanelName with its spelling and serves both directions:
 * PanelNameText indexes it by value, ParsePanelName searches it by text.
 */
#include "core/PanelName.h"

namespace casebook {

// A row's position must equal its enum value. A new name therefore needs its number, its row at
// that place and a higher kPanelNameCount together.
const std::vector<std::pair<std::string, PanelName>>& AllPanelNames() {
    static const std::vector<std::pair<std::string, PanelName>> names = {
        {"StartImage", PanelName::StartImage},
        {"StartGamePanel", PanelName::StartGamePanel},
        {"GamePanel", PanelName::GamePanel},
        {"HintPanel", PanelName::HintPanel},
        {"Ad2Panel", PanelName::Ad2Panel},
        {"WrongPanel", PanelName::WrongPanel},
        {"RigthtPanel", PanelName::RigthtPanel},
        {"SolvePanel", PanelName::SolvePanel},
        {"IsHintPanel", PanelName::IsHintPanel},
        {"ChoiceLevelPanel", PanelName::ChoiceLevelPanel},
        {"QuestionPanel", PanelName::QuestionPanel},
        {"ConfigPanel", PanelName::ConfigPanel},
        {"SectionPanel", PanelName::SectionPanel},
        {"StageStrart", PanelName::StageStrart},
        {"ShowSectionQuestionPanel", PanelName::ShowSectionQuestionPanel},
        {"NotPanel", PanelName::NotPanel},
        {"WaitPanel", PanelName::WaitPanel},
        {"ReviewPanel", PanelName::ReviewPanel},
        {"NetConnect", PanelName::NetConnect},
        {"UICamera", PanelName::UICamera},
        {"LogPanel", PanelName::LogPanel},
        {"RcommendPanel", PanelName::RcommendPanel},
    };
    return names;
}

std::string PanelNameText(PanelName name) {
    const auto v = static_cast<std::int32_t>(name);
    // The range check comes before the index: 5 gives row 5, "WrongPanel", while 22 or a negative
    // value falls through to its digits.
    if (v >= 0 && v < kPanelNameCount) return AllPanelNames()[static_cast<std::size_t>(v)].first;
    return std::to_string(v);
}

// Matches the exact spelling, case included. Digits printed for an unlisted value do not parse
// back: "22" gives none.
std::optional<PanelName> ParsePanelName(std::string_view text) {
    for (const auto& [n, v] : AllPanelNames())
        if (n == text) return v;
    return std::nullopt;
}

}  // namespace casebook
