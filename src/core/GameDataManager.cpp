#include "core/GameDataManager.h"

#include "platform/json/JsonMapper.h"
#include "platform/services/Log.h"

namespace casebook {

GameDataManager* GameDataManager::m_instance = nullptr;

GameDataManager& GameDataManager::Instance() {
    if (!m_instance) m_instance = new GameDataManager();
    return *m_instance;
}

namespace {

template <class T>
T MapContent(const std::string& text, const std::string& source, std::size_t& count) {
    std::vector<engine::JsonError> problems;
    T record = engine::MapJsonText<T>(text, source, {.problems = &problems});
    if (!problems.empty()) {
        std::string line = problems.front().what();
        if (problems.size() > 1) line += " (and " + std::to_string(problems.size() - 1) + " more problems)";
        engine::Log::Error(line);
    }
    count = problems.size();
    return record;
}

}  // namespace

int GameDataManager::UpdateStageNum(const std::optional<std::string>& json, const std::string& source) {
    if (!json || json->empty()) return 0;
    stageConfig = MapContent<StageConfigData>(*json, source, lastProblems);
    return 1;
}

int GameDataManager::UpdateData(const std::optional<std::string>& json, const std::string& source) {
    if (!json || json->empty()) return 0;
    jsonData = MapContent<JsonData>(*json, source, lastProblems);
    jsonDataList.push_back(jsonData);
    return 1;
}

void GameDataManager::EmptyCaseList() {
    // Only a manager of a newer scene fills the list again, so the old scene is gone by then.
    if (jsonDataList.empty()) return;
    retired_.clear();
    retired_.swap(jsonDataList);  // a swap moves no record: the old pointers stay good
}

}  // namespace casebook
