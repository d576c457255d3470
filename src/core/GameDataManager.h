#pragma once
// The content loader: one for the whole run, created on first use and never replaced, so
// that the loaded cases outlive scene loads. The language switch empties jsonDataList before
// it reloads the scene; the next manager loads into the emptied list.
#include <optional>
#include <string>
#include <vector>

#include "core/ContentData.h"

namespace casebook {

class GameDataManager {
public:
    static GameDataManager& Instance();

    // Both return 0 for an absent or empty text and 1 otherwise. A text that does not map
    // to its record (bad JSON, a value of the wrong kind) is logged once, naming source
    // and place; what did map is kept, so that one bad value does not lose a whole case.
    int UpdateStageNum(const std::optional<std::string>& json, const std::string& source);
    int UpdateData(const std::optional<std::string>& json, const std::string& source);

    // Empties jsonDataList before a scene reload, so that the next manager loads into an
    // empty list. The records are moved aside rather than destroyed: the old scene's manager
    // and screens point into them until the scene is unloaded at the end of the frame. They
    // are dropped at the next emptying of a list loaded since: a second emptying before the
    // reload (the language switch and the host's skip in one frame) keeps them.
    void EmptyCaseList();

    std::vector<JsonData> jsonDataList;
    StageConfigData stageConfig;
    JsonData jsonData;
    // How many problems the last mapping logged (0: the text mapped cleanly).
    std::size_t lastProblems = 0;

private:
    GameDataManager() = default;
    static GameDataManager* m_instance;
    std::vector<JsonData> retired_;
};

}  // namespace casebook
