/*
 * Tests the making of solution pictures, from the crop arithmetic on its own up to whole runs of
 * RunCase on a scratch copy of good content. The runs are judged by what lands on disk: picture
 * sizes, single pixels read back through ImageMagick, file counts and the exact text of the case
 * files. Refusals are compared with the full message, so rewording an error in the tools means
 * changing the strings here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "answer-image/AnswerImage.h"
#include "common/ToolSupport.h"
#include "tools/ToolsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using toolstest::ScratchContent;

TEST(AnswerImage, CropsAroundThePointAndStaysInsideThePicture) {
    struct Case {
        int x, y;
        tools::Crop crop;
    };
    // A row gives the answer point, then left, top, markX and markY. With a 240-unit crop, (290,
    // -390) is 590 from the left and 790 from the top; centring would start the crop at 470 and
    // 670, so it is held at 360 and 560 and the mark ends up at 230, 230.
    const Case cases[] = {
        {0, 0, {180, 280, 120, 120}},        // centre of the picture
        {-150, 200, {30, 80, 120, 120}},     // picture frame: y up, origin at the centre
        {-290, 0, {0, 280, 10, 120}},        // would stick out on the left
        {290, -390, {360, 560, 230, 230}},   // bottom-right corner
        {100, 399, {280, 0, 120, 1}},        // top edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        EXPECT_EQ(tools::CropAround(c.x, c.y), c.crop);
    }
}

TEST(AnswerImage, AcceptsOnlyIllustrationsInTheAnswerPointFrame) {
    ScratchContent scratch;
    // Returns the message without the leading file path, which differs from run to run, or "ok"
    // when nothing is thrown. The cut is made at the first ": ", so the scratch path must not
    // contain that pair.
    const auto check = [&](const std::string& svg) {
        scratch.Write("frame.svg", svg);
        try {
            tools::CheckIllustrationFrame(scratch.Dir() / "frame.svg");
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            return what.substr(what.find(": ") + 2);
        }
        return std::string("ok");
    };
    // The commented-out svg tag with a wrong viewBox must be passed over in favour of the real
    // root.
    EXPECT_EQ(check("<?xml version=\"1.0\"?>\n<!-- <svg viewBox='0 0 1 1'> -->\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 600 800\"/>"), "ok");
    EXPECT_EQ(check("<svg viewBox='0,0,600,800' width='600px' height=\"800\"></svg>"), "ok");
    EXPECT_EQ(check("<svg width=\"600\" height=\"800\"></svg>"), "ok");
    EXPECT_EQ(check("<svg viewBox=\"0 0 640 1136\"></svg>"), "viewBox \"0 0 640 1136\", expected \"0 0 600 800\"");
    EXPECT_EQ(check("<svg viewBox=\"0 0 600 800\" width=\"1200\"></svg>"),
              "width \"1200\" scales the 600 x 800 frame that answer points are given in");
    EXPECT_EQ(check("<svg></svg>"), "no viewBox, expected \"0 0 600 800\"");
    EXPECT_EQ(check("<html></html>"), "no <svg> root element");
}

// The colour of one pixel, through ImageMagick (the pictures are checked as a player sees them).
std::string PixelAt(const fs::path& png, int x, int y, const fs::path& scratch) {
    // The rgb: format is bare samples without a header, so a 1x1 crop at depth 8 is exactly three
    // bytes. A failed run returns a text that can match no colour, which puts the cause into the
    // test's failure message.
    const fs::path raw = scratch / "pixel.rgb";
    const int status = tools::RunProgram(
        {"convert", png.string(), "-crop", "1x1+" + std::to_string(x) + "+" + std::to_string(y), "-depth", "8", "rgb:" + raw.string()});
    if (status != 0) return "(convert failed)";
    std::ifstream in(raw, std::ios::binary);
    unsigned char rgb[3] = {};
    in.read(reinterpret_cast<char*>(rgb), 3);
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
    return hex;
}

TEST(AnswerImage, RendersTheCaseSolutionPicturesWithTheClueRinged) {
    ScratchContent scratch;
    const fs::path out = scratch.Dir() / "out";
    tools::CaseJob job;
    job.assetsSource = scratch.Dir();
    job.out = out;
    job.caseNumber = 1;
    // job.stage is left unset, so the whole case is rendered: one stage with four questions gives
    // four pictures.
    const auto result = tools::RunCase(job);
    EXPECT_EQ(result.rendered, 4);
    EXPECT_TRUE(result.warnings.empty());
    const fs::path answers = out / "Resources/Texture/Image/answer";
    for (int q = 1; q <= 4; ++q) {
        const auto size = tools::ReadPngSize(answers / ("Answer1_1_" + std::to_string(q) + ".png"));
        ASSERT_TRUE(size) << q;
        EXPECT_EQ(*size, (tools::PixelSize{960, 960}));  // 480 x 480 units at 2 px per unit
    }
    // Question 1's clue is the green square at (-150, 200): it sits in the middle of its picture,
    // untouched by the marker; the ring around it is the game's red.
    const fs::path first = answers / "Answer1_1_1.png";
    EXPECT_EQ(PixelAt(first, 480, 480, scratch.Dir()), "#4f6b4a");
    EXPECT_EQ(PixelAt(first, 480 + 168, 480, scratch.Dir()), "#c8553d");  // 42 units out, at 4 px per unit
    // Question 4's point (200, -300) is near the bottom edge: the crop is moved up, the mark
    // (the small red box) is off-centre below.
    EXPECT_EQ(PixelAt(answers / "Answer1_1_4.png", 480, 560, scratch.Dir()), "#a83a32");
    // No scratch files are left beside the pictures.
    int files = 0;
    for (const auto& e : fs::directory_iterator(answers)) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 4);
}

TEST(AnswerImage, WritesAnswerSizesIntoBothLanguagesAndNothingElse) {
    ScratchContent scratch;
    std::string cn = scratch.Read(toolstest::kCn);
    const auto at = cn.find("\"answer_w\": 480,\n          \"answer_h\": 480,\n          \"answer_image\": \"Answer1_1_2.png\"");
    ASSERT_NE(at, std::string::npos);
    const std::string good = cn;
    // Breaks question 2 in two ways: the width is wrong and the height is gone. This is done on
    // the text because Set would rewrite the whole file and lose the layout this test is about.
    cn.replace(at, std::string("\"answer_w\": 480,\n          \"answer_h\": 480,\n").size(), "\"answer_w\": 12,\n");
    scratch.Write(toolstest::kCn, cn);
    const std::string en = scratch.Read(toolstest::kEn);

    tools::CaseJob job;
    job.assetsSource = scratch.Dir();
    job.caseNumber = 1;
    job.writeSizes = true;
    const auto result = tools::RunCase(job);
    // The English file is edited as well, but its sizes were already right, so its text comes out
    // the same and it is not listed.
    EXPECT_EQ(result.changedFiles, std::vector<std::string>{toolstest::kCn});
    EXPECT_EQ(result.rendered, 0);  // no --out: only the sizes
    const std::string written = scratch.Read(toolstest::kCn);
    // The width is corrected where it stands, while the missing height is added at the end of its
    // object, after answer_image.
    EXPECT_NE(written.find("\"answer_w\": 480,\n          \"answer_image\": \"Answer1_1_2.png\",\n          \"answer_h\": 480"),
              std::string::npos)
        << written;
    EXPECT_EQ(scratch.Read(toolstest::kEn), en);
}

TEST(AnswerImage, RefusesPictureNamesThatLeaveTheirPlace) {
    struct Case {
        std::string file, pointer, value, message;
    };
    const Case cases[] = {
        {toolstest::kConfig, "/stage/0/CnStagePath", "../../../etc/passwd",
         "Resources/Json/StageNum/StageConfig.json: /stage/0/CnStagePath: \"../../../etc/passwd\" is not a resource name "
         "inside the folder (no \"..\", no absolute path)"},
        {toolstest::kCn, "/stage/0/illust", "/tmp/x.png",
         "Resources/Json/Cn/Case1.json: /stage/0/illust: \"/tmp/x.png\" is not a plain picture file name (\"Name.png\", no folders)"},
        {toolstest::kCn, "/stage/0/section/2/answer_image", "../../x.png",
         "Resources/Json/Cn/Case1.json: /stage/0/section/2/answer_image: \"../../x.png\" is not a plain picture file name "
         "(\"Name.png\", no folders)"},
        // A picture of another stage or case would be written by two build steps.
        {toolstest::kCn, "/stage/0/section/2/answer_image", "Answer1_2_3.png",
         "Resources/Json/Cn/Case1.json: /stage/0/section/2/answer_image: \"Answer1_2_3.png\", expected \"Answer1_1_3.png\""},
        {toolstest::kCn, "/stage/0/illust", "Stage2_1.png",
         "Resources/Json/Cn/Case1.json: /stage/0/illust: \"Stage2_1.png\", expected \"Stage1_1.png\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ScratchContent scratch;
        scratch.Set(c.file, c.pointer, c.value);
        tools::CaseJob job;
        job.assetsSource = scratch.Dir();
        job.out = scratch.Dir() / "out";
        job.caseNumber = 1;
        try {
            tools::RunCase(job);
            ADD_FAILURE() << "accepted";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // RunCase finishes its checks before it creates the output folder, so even an empty one
        // would show that the order was broken.
        EXPECT_FALSE(fs::exists(job.out->string())) << "pictures made before the fault was found";
    }
}

}  // namespace
