/*
 * Checks how engine::MapJsonText fills the case-file and stage-configuration structs from JSON
 * text. Each test passes inline JSON and a resource name, then inspects the returned struct or the
 * JsonError that was thrown. The tests share no state and read no files, so the resource name
 * matters only where an error message is compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ContentData.h"

namespace {

using namespace casebook;

TEST(ContentData, MapsEveryFieldOfACaseFile) {
    const auto data = engine::MapJsonText<JsonData>(R"({
      "stage": [
        {
          "stageId": 1, "stageName": "钟表店", "illust": "Stage1_1.png", "isStageOpen": true,
          "section": [
            {
              "sectionId": 1, "sectionName": "怀表", "question": "问", "answer": "答", "hint": "提示",
              "answer_x": -120, "answer_y": 85, "answer_w": 480, "answer_h": 480,
              "answer_image": "Answer1_1_1.png", "isHint": true, "isSectionOpen": true, "isPrefect": true
            },
            { "sectionId": 2 }
          ]
        }
      ]
    })", "Json/Cn/Case1");
    // ASSERT rather than EXPECT, because a failed size check must end the test before stage[0] is
    // indexed. The references taken below point into data, which therefore has to stay alive and
    // unresized.
    ASSERT_EQ(data.stage.size(), 1u);
    const StageData& stage = data.stage[0];
    EXPECT_EQ(stage.stageId, 1);
    EXPECT_EQ(stage.stageName, "钟表店");
    EXPECT_EQ(stage.illust, "Stage1_1.png");
    EXPECT_TRUE(stage.isStageOpen);
    ASSERT_EQ(stage.section.size(), 2u);
    const SectionData& q = stage.section[0];
    EXPECT_EQ(q.sectionId, 1);
    EXPECT_EQ(q.sectionName, "怀表");
    EXPECT_EQ(q.question, "问");
    EXPECT_EQ(q.answer, "答");
    EXPECT_EQ(q.hint, "提示");
    // The negative offset shows that coordinates keep their sign.
    EXPECT_EQ(q.answer_x, -120);
    EXPECT_EQ(q.answer_y, 85);
    EXPECT_EQ(q.answer_w, 480);
    EXPECT_EQ(q.answer_h, 480);
    EXPECT_EQ(q.answer_image, "Answer1_1_1.png");
    EXPECT_TRUE(q.isHint);
    EXPECT_TRUE(q.isSectionOpen);
    EXPECT_TRUE(q.isPrefect);

    // Fields without a key keep their initial values: 0, empty, and every flag false.
    const SectionData& bare = stage.section[1];
    EXPECT_EQ(bare.sectionId, 2);
    EXPECT_EQ(bare.answer_x, 0);
    EXPECT_EQ(bare.answer_w, 0);
    EXPECT_TRUE(bare.answer_image.empty());
    EXPECT_FALSE(bare.isHint || bare.isSectionOpen || bare.isPrefect);
}

TEST(ContentData, MapsTheStageConfiguration) {
    const auto config = engine::MapJsonText<StageConfigData>(R"({
      "stageNum": 2,
      "stage": [
        {"stageId": 1, "CnStagePath": "Json/Cn/Case1", "EnStagePath": "Json/En/Case1", "RuStagePath": "Json/Ru/Case1", "sectionNum": 4},
        {"stageId": 2, "CnStagePath": "Json/Cn/Case2", "EnStagePath": "Json/En/Case2", "sectionNum": 3},
        {"stageId": 3}
      ]
    })", "Json/StageNum/StageConfig");
    // The count and the array are mapped independently: stageNum stays 2 although three rows
    // follow, and all three are kept. Reconciling the two is left to whoever uses the
    // configuration.
    EXPECT_EQ(config.stageNum, 2);
    ASSERT_EQ(config.stage.size(), 3u);
    EXPECT_EQ(config.stage[0].CnStagePath, "Json/Cn/Case1");
    EXPECT_EQ(config.stage[0].EnStagePath, "Json/En/Case1");
    EXPECT_EQ(config.stage[0].RuStagePath, "Json/Ru/Case1");
    EXPECT_EQ(config.stage[1].sectionNum, 3);
    EXPECT_TRUE(config.stage[1].RuStagePath.empty());
    EXPECT_EQ(config.stage[2].stageId, 3);
    EXPECT_EQ(config.stage[2].sectionNum, 0);
}

TEST(ContentData, KeysMatchByExactNameOnly) {
    // Misspelt or differently cased keys are ignored, as the game's mapper does.
    const auto data = engine::MapJsonText<JsonData>(
        R"({"stage": [{"StageId": 5, "stageid": 6, "section": [{"Answer_x": 9, "answer_X": 8, "isprefect": true}]}]})",
        "Json/En/Case1");
    // An object with no recognised key still produces an element, so both arrays have size 1 and
    // only the fields stay at their initial values.
    ASSERT_EQ(data.stage.size(), 1u);
    EXPECT_EQ(data.stage[0].stageId, 0);
    ASSERT_EQ(data.stage[0].section.size(), 1u);
    EXPECT_EQ(data.stage[0].section[0].answer_x, 0);
    EXPECT_FALSE(data.stage[0].section[0].isPrefect);
}

TEST(ContentData, AWrongValueNamesTheResourceAndItsJsonPath) {
    // The two empty objects push the bad value to index 2, which proves that the path counts array
    // elements from zero: /stage/2/section/0/answer_x. The quoted "12" also shows that numeric
    // text is not converted to an integer.
    const std::string text = R"({"stage": [{}, {}, {"section": [{"answer_x": "12"}]}]})";
    try {
        engine::MapJsonText<JsonData>(text, "Json/Cn/Case1");
        // Reached only when nothing was thrown. FAIL returns from the test, so the second case is
        // then not run.
        FAIL() << "accepted";
    } catch (const engine::JsonError& e) {
        EXPECT_STREQ(e.what(), R"(Json/Cn/Case1: /stage/2/section/0/answer_x: expected an integer, got "12")");
    }
    try {
        engine::MapJsonText<StageConfigData>(R"({"stageNum": 3, "stage": {"stageId": 1}})", "Json/StageNum/StageConfig");
        FAIL() << "accepted";
    } catch (const engine::JsonError& e) {
        // For a container of the wrong kind the message names the kind, whereas the string above
        // was quoted by value.
        EXPECT_STREQ(e.what(), "Json/StageNum/StageConfig: /stage: expected an array, got an object");
    }
}

}  // namespace
