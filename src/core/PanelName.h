#pragma once
// The screens of the game, by the name each registers under. The numbers are fixed: values
// that no screen uses keep their place so that the later names keep theirs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace casebook {

enum class PanelName : std::int32_t {
    StartImage = 0,
    StartGamePanel = 1,
    GamePanel = 2,
    HintPanel = 3,
    Ad2Panel = 4,
    WrongPanel = 5,
    RigthtPanel = 6,
    SolvePanel = 7,
    IsHintPanel = 8,
    ChoiceLevelPanel = 9,
    QuestionPanel = 10,
    ConfigPanel = 11,
    SectionPanel = 12,
    StageStrart = 13,
    ShowSectionQuestionPanel = 14,
    NotPanel = 15,
    WaitPanel = 16,
    ReviewPanel = 17,
    NetConnect = 18,
    UICamera = 19,
    LogPanel = 20,
    RcommendPanel = 21,
};

inline constexpr int kPanelNameCount = 22;

// The name as spelled above ("StageStrart"); what messages and the dump print. A value
// outside the list prints as its number.
std::string PanelNameText(PanelName name);
std::optional<PanelName> ParsePanelName(std::string_view text);
// Every name with its value, in value order (for scene settings and the dump).
const std::vector<std::pair<std::string, PanelName>>& AllPanelNames();

}  // namespace casebook
