/*
 * Points at the loader's live case list but copies its configuration, so each Init appends one
 * more copy.
 */
#include "core/Test.h"

#include "core/GameDataManager.h"

namespace casebook {

void Test::Init() {
    JsonData();
    StageConfig();
}

void Test::JsonData() { jsonData.jsonDataGrounp = &GameDataManager::Instance().jsonDataList; }

void Test::StageConfig() { stageConfig.stageConfig.push_back(GameDataManager::Instance().stageConfig); }

}  // namespace casebook
