/*
 * Ties the keys of the content files to the members they fill, one DescribeJson overload per
 * record. The records nest: a case file maps from JsonData through StageData to SectionData, and
 * the stage configuration from StageConfigData to UseStageData.
 */
#include "core/ContentData.h"

namespace casebook {

// The strings must match the files' keys letter for letter, isPrefect included; a renamed member
// changes only its pointer here, not its string.
void DescribeJson(engine::JsonFields<SectionData>& f) {
    f("sectionId", &SectionData::sectionId)
     ("sectionName", &SectionData::sectionName)
     ("question", &SectionData::question)
     ("answer", &SectionData::answer)
     ("hint", &SectionData::hint)
     ("answer_x", &SectionData::answer_x)
     ("answer_y", &SectionData::answer_y)
     ("answer_w", &SectionData::answer_w)
     ("answer_h", &SectionData::answer_h)
     ("answer_image", &SectionData::answer_image)
     ("isHint", &SectionData::isHint)
     ("isSectionOpen", &SectionData::isSectionOpen)
     ("isPrefect", &SectionData::isPrefect);
}

void DescribeJson(engine::JsonFields<StageData>& f) {
    f("stageId", &StageData::stageId)
     ("stageName", &StageData::stageName)
     ("illust", &StageData::illust)
     ("section", &StageData::section)
     ("isStageOpen", &StageData::isStageOpen);
}

void DescribeJson(engine::JsonFields<JsonData>& f) { f("stage", &JsonData::stage); }

void DescribeJson(engine::JsonFields<UseStageData>& f) {
    f("stageId", &UseStageData::stageId)
     ("CnStagePath", &UseStageData::CnStagePath)
     ("EnStagePath", &UseStageData::EnStagePath)
     ("RuStagePath", &UseStageData::RuStagePath)
     ("sectionNum", &UseStageData::sectionNum);
}

// stageNum is read as a value of its own; nothing here ties it to the length of stage.
void DescribeJson(engine::JsonFields<StageConfigData>& f) {
    f("stageNum", &StageConfigData::stageNum)
     ("stage", &StageConfigData::stage);
}

}  // namespace casebook
