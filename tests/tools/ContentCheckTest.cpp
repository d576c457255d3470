/*
 * Holds the content checker to an empty report for good content and to exact lines, in order, for
 * each fault in a table. A row's change is applied to its own scratch copy, CheckContent runs over
 * that folder, and the two lists are compared as a whole, so an extra, missing or reordered line
 * fails the row. The last test puts foreign JSON files in the place of the Chinese case file, to
 * see that the checker reports them instead of throwing.
 */
#include <functional>
#include <string>
#include <vector>

#include "content-check/ContentCheck.h"
#include "tools/ToolsTestSupport.h"

namespace {

using toolstest::kCn;
using toolstest::kConfig;
using toolstest::kEn;
using toolstest::ScratchContent;

TEST(ContentCheck, PassesTheGoodFixture) {
    EXPECT_EQ(tools::CheckContent(toolstest::kGoodFixture), std::vector<std::string>{});
    // A Russian file, never loaded by the game, may be named once it is there.
    ScratchContent withRussian;
    // Write opens the file but creates no folders, so Ru has to exist first.
    toolstest::fs::create_directories(withRussian.Dir() / "Resources/Json/Ru");
    withRussian.Write("Resources/Json/Ru/Case1.json", withRussian.Read(kEn));
    withRussian.Set(kConfig, "/stage/0/RuStagePath", "Json/Ru/Case1");
    EXPECT_EQ(tools::CheckContent(withRussian.Dir()), std::vector<std::string>{});
}

// One fault and the report it must cause. breakIt gets a good copy by const reference;
// ScratchContent's editing methods are const because they change files, not the object.
struct BrokenCase {
    const char* kind;
    std::function<void(const ScratchContent&)> breakIt;
    // The order counts: Chinese lines stand before English ones, and lines that compare the two
    // languages come after the English file's own.
    std::vector<std::string> expected;
};

// JSON pointers count from 0, while ids and picture names count from 1: section/1 has sectionId 2
// and Answer1_1_2.png. These strings are read while kBroken is being initialised, so they have to
// be defined above it.
const std::string kStage = "/stage/0";
const std::string kQ0 = "/stage/0/section/0";
const std::string kQ1 = "/stage/0/section/1";

// Applies the same change to both languages, for what they must share.
void Both(const ScratchContent& c, const std::string& pointer, const nlohmann::json& value) {
    // Changing a shared value in one language alone would draw a further "here, but" line from the
    // comparison, as the "languages disagree" row shows. Changing both keeps a row to one fault,
    // reported once per file.
    c.Set(kCn, pointer, value);
    c.Set(kEn, pointer, value);
}

// Many numbers sit just past a limit. A y of 401 is one unit beyond 400; an x of 271 leaves 29
// units to the edge at 300, under the required 30. A density of 4.5 asks for 600 x 4.5 = 2700 by
// 800 x 4.5 = 3600 pixels, more than the 1800 x 2400 there are. Without its sidecar file a picture
// counts as 2 px per unit. With a section gone from the Chinese file, the comparison is reported
// against the English one: 4 here, but 3 there.
const BrokenCase kBroken[] = {
    {"configuration missing", [](auto& c) { c.Remove(kConfig); }, {kConfig + ": missing"}},
    {"more cases than rows",
     [](auto& c) { c.Set(kConfig, "/stageNum", 2); },
     {kConfig + ": /stageNum: 2 cases, but /stage has only 1 row"}},
    {"no case at all", [](auto& c) { c.Set(kConfig, "/stageNum", 0); }, {kConfig + ": /stageNum: 0: at least one case is needed"}},
    {"row id out of order",
     [](auto& c) { c.Set(kConfig, "/stage/0/stageId", 2); },
     {kConfig + ": /stage/0/stageId: 2, expected 1"}},
    {"path leaving the folder",
     [](auto& c) { c.Set(kConfig, "/stage/0/CnStagePath", "../../etc/passwd"); },
     {kConfig + ": /stage/0/CnStagePath: \"../../etc/passwd\" is not a resource name inside the folder (relative, no \"..\")"}},
    {"absolute path",
     [](auto& c) { c.Set(kConfig, "/stage/0/EnStagePath", "/etc/passwd"); },
     {kConfig + ": /stage/0/EnStagePath: \"/etc/passwd\" is not a resource name inside the folder (relative, no \"..\")"}},
    {"Russian file named but not there",
     [](auto& c) { c.Set(kConfig, "/stage/0/RuStagePath", "Json/Ru/Case1"); },
     {kConfig + ": /stage/0/RuStagePath: names \"Json/Ru/Case1\", but Resources/Json/Ru/Case1.json is missing; leave it empty "
                "when there is no such file"}},
    {"Russian path leaving the folder",
     [](auto& c) { c.Set(kConfig, "/stage/0/RuStagePath", "../Json/Cn/Case1"); },
     {kConfig + ": /stage/0/RuStagePath: \"../Json/Cn/Case1\" is not a resource name inside the folder (relative, no \"..\")"}},
    {"case file missing",
     [](auto& c) { c.Remove(kEn); },
     {kConfig + ": /stage/0/EnStagePath: names \"Json/En/Case1\", but " + kEn + " is missing"}},
    {"case file empty", [](auto& c) { c.Write(kCn, "\n"); }, {kCn + ": empty"}},
    {"syntax error",
     [](auto& c) { c.Write(kEn, "{\n  \"stage\": [\n    {\"stageId\": 1,}\n  ]\n}\n"); },
     {kEn + ": line 3, column 19: syntax error while parsing object key - unexpected '}'; expected string literal"}},
    {"value of the wrong type",
     [](auto& c) { Both(c, kQ1 + "/answer_x", "12"); },
     {kCn + ": " + kQ1 + "/answer_x: expected an integer, got \"12\"",
      kEn + ": " + kQ1 + "/answer_x: expected an integer, got \"12\""}},
    {"misspelt key",
     [](auto& c) { c.Set(kEn, kQ0 + "/Hint", "x"); },
     {kEn + ": " + kQ0 + "/Hint: unknown key, ignored by the game"}},
    {"fewer stages than the configuration says",
     [](auto& c) { c.Set(kConfig, "/stage/0/sectionNum", 2); },
     {kCn + ": /stage: 1 stage, but the configuration's sectionNum for case 1 is 2",
      kEn + ": /stage: 1 stage, but the configuration's sectionNum for case 1 is 2"}},
    {"stage id out of order",
     [](auto& c) { Both(c, kStage + "/stageId", 2); },
     {kCn + ": /stage/0/stageId: 2, expected 1", kEn + ": /stage/0/stageId: 2, expected 1"}},
    {"three sections",
     [](auto& c) { c.Erase(kCn, "/stage/0/section/3"); },
     {kCn + ": /stage/0/section: 3 sections, every stage has exactly 4",
      kEn + ": /stage/0/section: 4 sections here, but 3 in " + kCn}},
    {"section id out of order",
     [](auto& c) { Both(c, kQ1 + "/sectionId", 3); },
     {kCn + ": " + kQ1 + "/sectionId: 3, expected 2", kEn + ": " + kQ1 + "/sectionId: 3, expected 2"}},
    {"empty texts",
     [](auto& c) {
         // A lone space counts as empty, just like a text of no length and a key that is gone.
         c.Set(kEn, kStage + "/stageName", " ");
         c.Set(kEn, kQ0 + "/hint", "");
         c.Erase(kCn, kQ1 + "/answer");
     },
     {kCn + ": " + kQ1 + "/answer: empty", kEn + ": /stage/0/stageName: empty", kEn + ": " + kQ0 + "/hint: empty"}},
    {"answer point outside the picture",
     [](auto& c) { Both(c, kQ0 + "/answer_y", 401); },
     {kCn + ": " + kQ0 + ": answer point (-150, 401) lies outside the 600 x 800 picture (|x| <= 300, |y| <= 400)",
      kEn + ": " + kQ0 + ": answer point (-150, 401) lies outside the 600 x 800 picture (|x| <= 300, |y| <= 400)"}},
    {"answer point at the edge",
     [](auto& c) { Both(c, kQ1 + "/answer_x", 271); },
     {kCn + ": " + kQ1 + ": answer point (271, 250) lies within 30 units of the picture's edge",
      kEn + ": " + kQ1 + ": answer point (271, 250) lies within 30 units of the picture's edge"}},
    {"two clues too close",
     [](auto& c) {
         // From (-150, 200) to (-90, 130) is 60 across and 70 down, and the root of 3600 + 4900 is
         // about 92.2, shown as 92. The later clue of the pair gets the line and the earlier one
         // is named in it.
         Both(c, kQ1 + "/answer_x", -90);
         Both(c, kQ1 + "/answer_y", 130);
     },
     {kCn + ": " + kQ1 + ": answer point (-90, 130) is 92 units from (-150, 200) of section/0; clues of one stage lie at least 100 apart",
      kEn + ": " + kQ1 + ": answer point (-90, 130) is 92 units from (-150, 200) of section/0; clues of one stage lie at least 100 apart"}},
    {"languages disagree",
     [](auto& c) {
         // Both changes are one unit. The height of 481 also breaks the picture check, since 481
         // units at 2 px need 962 pixels and the picture has 960; an x of 121 is still a valid
         // point and shows up in the comparison alone.
         c.Set(kEn, kQ1 + "/answer_x", 121);
         c.Set(kEn, kQ0 + "/answer_h", 481);
     },
     {kEn + ": " + kQ0 + "/answer_image: the picture is 960 x 960 px, but answer_w x answer_h is 480 x 481 units at 2 px per unit (960 x 962 px)",
      kEn + ": " + kQ0 + "/answer_h: 481 here, but 480 in " + kCn, kEn + ": " + kQ1 + "/answer_x: 121 here, but 120 in " + kCn}},
    {"illustration missing",
     [](auto& c) { c.Remove("Resources/Texture/Image/illust/Stage1_1.png"); },
     {kCn + ": /stage/0/illust: the picture Resources/Texture/Image/illust/Stage1_1.png is missing",
      kEn + ": /stage/0/illust: the picture Resources/Texture/Image/illust/Stage1_1.png is missing"}},
    {"illustration of the wrong size",
     [](auto& c) {
         // The sidecar file with its 3 px per unit stays in place, so the expected size remains
         // 1800 x 2400. copy_file fails on an existing target unless told to overwrite.
         toolstest::fs::copy_file(c.Dir() / "Resources/Texture/Image/answer/Answer1_1_1.png",
                                  c.Dir() / "Resources/Texture/Image/illust/Stage1_1.png",
                                  toolstest::fs::copy_options::overwrite_existing);
     },
     {kCn + ": /stage/0/illust: the picture is 960 x 960 px, expected 1800 x 2400 px (600 x 800 units at 3 px per unit)",
      kEn + ": /stage/0/illust: the picture is 960 x 960 px, expected 1800 x 2400 px (600 x 800 units at 3 px per unit)"}},
    {"illustration at the engine's default density",
     [](auto& c) { c.Remove("Resources/Texture/Image/illust/Stage1_1.sprite.json"); },
     {kCn + ": /stage/0/illust: the picture is drawn at 2 px per unit, illustrations at least 3 (pixelsPerUnit in "
            "art/Image/illust/Stage1_1.sprite.json)",
      kEn + ": /stage/0/illust: the picture is drawn at 2 px per unit, illustrations at least 3 (pixelsPerUnit in "
            "art/Image/illust/Stage1_1.sprite.json)"}},
    {"illustration denser than its pixels",
     [](auto& c) { c.Write("Resources/Texture/Image/illust/Stage1_1.sprite.json", R"({"pixelsPerUnit": 4.5})"); },
     {kCn + ": /stage/0/illust: the picture is 1800 x 2400 px, expected 2700 x 3600 px (600 x 800 units at 4.5 px per unit)",
      kEn + ": /stage/0/illust: the picture is 1800 x 2400 px, expected 2700 x 3600 px (600 x 800 units at 4.5 px per unit)"}},
    {"sidecar density that is no number",
     [](auto& c) { c.Write("Resources/Texture/Image/illust/Stage1_1.sprite.json", R"({"pixelsPerUnit": "3"})"); },
     {"Resources/Texture/Image/illust/Stage1_1.sprite.json: /pixelsPerUnit: \"3\" is not a positive number",
      "Resources/Texture/Image/illust/Stage1_1.sprite.json: /pixelsPerUnit: \"3\" is not a positive number"}},
    {"solution picture below its density",
     [](auto& c) { c.Write("Resources/Texture/Image/answer/Answer1_1_2.sprite.json", R"({"pixelsPerUnit": 1})"); },
     {kCn + ": " + kQ1 + "/answer_image: the picture is drawn at 1 px per unit, solution pictures at least 2",
      kEn + ": " + kQ1 + "/answer_image: the picture is drawn at 1 px per unit, solution pictures at least 2"}},
    {"solution picture missing",
     [](auto& c) { c.Remove("Resources/Texture/Image/answer/Answer1_1_4.png"); },
     {kCn + ": /stage/0/section/3/answer_image: the picture Resources/Texture/Image/answer/Answer1_1_4.png is missing",
      kEn + ": /stage/0/section/3/answer_image: the picture Resources/Texture/Image/answer/Answer1_1_4.png is missing"}},
    {"solution picture not a PNG",
     [](auto& c) { c.Write("Resources/Texture/Image/answer/Answer1_1_2.png", "GIF89a"); },
     {kCn + ": " + kQ1 + "/answer_image: the picture Resources/Texture/Image/answer/Answer1_1_2.png is not a PNG",
      kEn + ": " + kQ1 + "/answer_image: the picture Resources/Texture/Image/answer/Answer1_1_2.png is not a PNG"}},
    {"solution shown at no size",
     [](auto& c) { Both(c, kQ0 + "/answer_w", 0); },
     {kCn + ": " + kQ0 + "/answer_w: 0: the solution picture would not show",
      kEn + ": " + kQ0 + "/answer_w: 0: the solution picture would not show"}},
    {"picture names off the naming scheme",
     [](auto& c) {
         // A well-formed name for the wrong stage is reported as unexpected and also as missing,
         // because there is no such file. Both languages get it, so the comparison stays quiet
         // about it, while the English name without its ending differs from the Chinese one and
         // draws a comparison line.
         Both(c, kStage + "/illust", "Stage1_2.png");
         c.Set(kEn, kQ0 + "/answer_image", "Answer1_1_1");
     },
     {kCn + ": /stage/0/illust: \"Stage1_2.png\", expected \"Stage1_1.png\"",
      kCn + ": /stage/0/illust: the picture Resources/Texture/Image/illust/Stage1_2.png is missing",
      kEn + ": /stage/0/illust: \"Stage1_2.png\", expected \"Stage1_1.png\"",
      kEn + ": /stage/0/illust: the picture Resources/Texture/Image/illust/Stage1_2.png is missing",
      kEn + ": " + kQ0 + "/answer_image: \"Answer1_1_1\", expected \"Answer1_1_1.png\"",
      kEn + ": " + kQ0 + "/answer_image: \"Answer1_1_1\" here, but \"Answer1_1_1.png\" in " + kCn}},
    {"picture name leaving its folder",
     [](auto& c) { Both(c, kQ0 + "/answer_image", "../illust/Stage1_1.png"); },
     {kCn + ": " + kQ0 + "/answer_image: \"../illust/Stage1_1.png\" is not a plain file name (no folders, no \"..\")",
      kEn + ": " + kQ0 + "/answer_image: \"../illust/Stage1_1.png\" is not a plain file name (no folders, no \"..\")"}},
};

TEST(ContentCheck, ReportsEachKindOfFaultOnceWithFileAndPlace) {
    for (const auto& c : kBroken) {
        SCOPED_TRACE(c.kind);
        // A new copy for each row keeps one row's damage out of the next. The old copy is deleted
        // at the end of the loop body, before the next one takes the same folder name.
        ScratchContent content;
        c.breakIt(content);
        EXPECT_EQ(tools::CheckContent(content.Dir()), c.expected);
    }
}

TEST(ContentCheck, SurvivesAnyJsonTestSuiteFileAsACaseFile) {
    // Whatever a case file holds, the checker ends with lines naming that file.
    const auto dir = toolstest::fs::path(CASEBOOK_SOURCE_DIR) / ".." / "shared" / "testdata" / "json-test-suite" / "test_parsing";
    // directory_iterator would throw on a missing folder; this stops with the path in the message.
    ASSERT_TRUE(toolstest::fs::is_directory(dir)) << dir;
    ScratchContent content;
    for (const auto& entry : toolstest::fs::directory_iterator(dir)) {
        // Just the Chinese file is replaced, so one scratch copy serves the whole loop.
        toolstest::fs::copy_file(entry.path(), content.Dir() / kCn, toolstest::fs::copy_options::overwrite_existing);
        const auto lines = tools::CheckContent(content.Dir());
        ASSERT_FALSE(lines.empty()) << entry.path();
        // The untouched English file may be named too, as its contents are compared with the
        // Chinese file's.
        for (const auto& line : lines)
            EXPECT_TRUE(line.rfind(kCn + ": ", 0) == 0 || line.rfind(kEn + ": ", 0) == 0) << entry.path() << ": " << line;
    }
}

}  // namespace
