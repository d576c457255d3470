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

    std::vector<JsonData> jsonDataList;
    StageConfigData stageConfig;
    JsonData jsonData;

    // Empties jsonDataList before a scene reload, so that the next manager loads every case
    // into an empty list. The scene being left still points into the cases until it is
    // unloaded at the end of the frame, so they are kept aside until a later reload retires
    // a list loaded since (which only a newer scene's manager can have loaded).
    void EmptyForReload();

private:
    GameDataManager() = default;
    static GameDataManager* m_instance;
    std::vector<JsonData> retired_;
};

}  // namespace casebook
