#pragma once
// The content records: the stage configuration and the case files, as the game reads them.
// Plain data; the JSON mapper fills them by field name, and the open and solved flags are
// changed in memory only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/JsonMapper.h"

namespace casebook {

// One question of a stage.
struct SectionData {
    std::int32_t sectionId = 0;
    std::string sectionName;
    std::string question;
    std::string answer;
    std::string hint;
    std::int32_t answer_x = 0;
    std::int32_t answer_y = 0;
    std::int32_t answer_w = 0;
    std::int32_t answer_h = 0;
    std::string answer_image;
    bool isHint = false;
    bool isSectionOpen = false;
    bool isPrefect = false;
};

// One stage (diary chapter) of a case.
struct StageData {
    std::int32_t stageId = 0;
    std::string stageName;
    std::string illust;
    std::vector<SectionData> section;
    bool isStageOpen = false;
};

// One case: the whole content file.
struct JsonData {
    std::vector<StageData> stage;
};

// One row of the stage configuration: a case.
struct UseStageData {
    std::int32_t stageId = 0;
    std::string CnStagePath;
    std::string EnStagePath;
    std::string RuStagePath;
    std::int32_t sectionNum = 0;
};

// The stage configuration: the whole file.
struct StageConfigData {
    std::int32_t stageNum = 0;
    std::vector<UseStageData> stage;
};

void DescribeJson(engine::JsonFields<SectionData>& f);
void DescribeJson(engine::JsonFields<StageData>& f);
void DescribeJson(engine::JsonFields<JsonData>& f);
void DescribeJson(engine::JsonFields<UseStageData>& f);
void DescribeJson(engine::JsonFields<StageConfigData>& f);

}  // namespace casebook
