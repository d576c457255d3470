// Bad input of every kind the game reads, each in a copy of the shipped asset folder: content
// files, language tables, scene and template files, automation scripts. Each gets a message
// that names the file and the place; the game goes on with what it could load, or stops with
// that message; it never crashes or hangs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include "core/GameDataManager.h"
#include "game_support/GameTestSupport.h"
#include "platform/services/Log.h"
#include "store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using gamesupport::GameHarness;
using gamesupport::TempAssets;
using nlohmann::json;

// The shipped assets, with the folders the tests change copied and the large ones linked.
void CopyRealAssets(const TempAssets& into) {
    const fs::path real = gamesupport::RealAssets();
    const auto link = [&](const fs::path& rel) { fs::create_directory_symlink(real / rel, into.Dir() / rel); };
    for (const auto& entry : fs::directory_iterator(real)) {
        const fs::path rel = entry.path().filename();
        if (rel == "Resources") continue;
        if (rel == "Fonts") link(rel);
        else fs::copy(entry.path(), into.Dir() / rel, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    for (const auto& entry : fs::directory_iterator(real / "Resources")) {
        const fs::path rel = fs::path("Resources") / entry.path().filename();
        if (rel.filename() == "Texture" || rel.filename() == "Audio") link(rel);
        else fs::copy(entry.path(), into.Dir() / rel, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Changes one value of a JSON file by its pointer and writes the file back.
std::function<std::string(const std::string&)> Set(const std::string& pointer, json value) {
    return [pointer, value](const std::string& text) {
        json doc = json::parse(text);
        doc[json::json_pointer(pointer)] = value;
        return doc.dump(2);
    };
}

// Removes a key (or an element) at a pointer.
std::function<std::string(const std::string&)> Remove(const std::string& pointer) {
    return [pointer](const std::string& text) {
        json doc = json::parse(text);
        const json::json_pointer p(pointer);
        json& parent = doc[p.parent_pointer()];
        if (parent.is_array()) parent.erase(std::stoul(p.back()));
        else parent.erase(p.back());
        return doc.dump(2);
    };
}

std::function<std::string(const std::string&)> Replace(std::string text) {
    return [text](const std::string&) { return text; };
}

struct BadInput {
    const char* name;
    const char* file;  // below the asset folder
    std::function<std::string(const std::string& original)> make;
    // Said together in one warning or error line: the file, the place and the fault.
    std::vector<std::string> said;
    int stagesLoaded = -1;  // of all cases together, when it matters
};

void PrintTo(const BadInput& b, std::ostream* out) { *out << b.name; }

constexpr const char* kConfig = "Resources/Json/StageNum/StageConfig.json";
constexpr const char* kCase1 = "Resources/Json/En/Case1.json";
constexpr const char* kCase2 = "Resources/Json/En/Case2.json";
constexpr int kShippedStages = 12;

const BadInput kContent[] = {
    {"ConfigCutOff", kConfig, [](const std::string& t) { return t.substr(0, t.size() / 2); },
     {"Json/StageNum/StageConfig: line "}, 0},
    {"ConfigBinary", kConfig, Replace(storetest::Garbage(3000)), {"Json/StageNum/StageConfig: line "}, 0},
    {"ConfigInvalidUtf8", kConfig, Replace("{\"stageNum\": 3, \"stage\": [\"\xff\xfe\"]}"),
     {"Json/StageNum/StageConfig: line 1, column ", "UTF-8"}, 0},
    {"ConfigNestedDeep", kConfig, Replace(std::string(100000, '[') + std::string(100000, ']')),
     {"Json/StageNum/StageConfig", "nested deeper"}, 0},
    {"ConfigEmpty", kConfig, Replace(""), {"Json/StageNum/StageConfig", "文件不存在"}, 0},
    {"ConfigNotAnObject", kConfig, Replace("[1, 2, 3]"), {"Json/StageNum/StageConfig: /: expected an object"}, 0},
    {"StageNumOfTheWrongType", kConfig, Set("/stageNum", "three"),
     {"Json/StageNum/StageConfig: /stageNum: expected an integer"}, 0},
    {"StageNumBeyondTheRows", kConfig, Set("/stageNum", 7),
     {"Json/StageNum/StageConfig", "stageNum is 7 but there are only 3 rows"}, kShippedStages},
    {"StageNumNegative", kConfig, Set("/stageNum", -2), {"Json/StageNum/StageConfig: stageNum is -2; no case is loaded"}, 0},
    {"StageNumHuge", kConfig, Set("/stageNum", 1e12), {"Json/StageNum/StageConfig: /stageNum:", "out of range"}, 0},
    {"RowWithoutAPath", kConfig, Remove("/stage/1/EnStagePath"), {"case 2 of Json/StageNum/StageConfig"}, 8},
    {"RowClimbingOutOfTheFolder", kConfig, Set("/stage/0/EnStagePath", "../../../../etc/passwd"),
     {"../../../../etc/passwd", "case 1 of Json/StageNum/StageConfig"}, 8},
    {"RowWithAnAbsolutePath", kConfig, Set("/stage/2/EnStagePath", "/etc/passwd"),
     {"/etc/passwd", "case 3 of Json/StageNum/StageConfig"}, 8},
    {"RowWithNegativeSectionNum", kConfig, Set("/stage/0/sectionNum", -4),
     {"Json/StageNum/StageConfig: /stage/0/sectionNum: -4, but Json/En/Case1 has 4 stages"}, kShippedStages},
    {"RowWithTooManyStages", kConfig, Set("/stage/1/sectionNum", 100000),
     {"Json/StageNum/StageConfig: /stage/1/sectionNum: 100000, but Json/En/Case2 has 4 stages"}, kShippedStages},
    {"CaseCutOff", kCase2, [](const std::string& t) { return t.substr(0, t.size() / 3); }, {"Json/En/Case2: line "}, 8},
    {"CaseOfTheWrongShape", kCase1, Set("/stage", json::object()), {"Json/En/Case1: /stage: expected an array"}, 8},
    {"AnswerPointAsText", kCase1, Set("/stage/0/section/2/answer_x", "120"),
     {"Json/En/Case1: /stage/0/section/2/answer_x: expected an integer"}, kShippedStages},
    {"QuestionWithoutAnId", kCase1, Remove("/stage/1/section/0/sectionId"),
     {"Json/En/Case1: /stage/1/section/0/sectionId: 0, not 1"}, kShippedStages},
    {"StageWithANegativeId", kCase1, Set("/stage/2/stageId", -3), {"Json/En/Case1: /stage/2/stageId: -3, not 3"},
     kShippedStages},
    {"QuestionWithAHugeId", kCase1, Set("/stage/0/section/3/sectionId", 4294967296.0),
     {"Json/En/Case1: /stage/0/section/3/sectionId", "out of range"}, kShippedStages},
    {"StageWithThreeQuestions", kCase1, Remove("/stage/3/section/3"),
     {"Json/En/Case1", "stage 4 has 3 questions"}, kShippedStages},
    {"StageWithFiveQuestions", kCase2,
     [](const std::string& t) {
         json doc = json::parse(t);
         doc["stage"][0]["section"].push_back(doc["stage"][0]["section"][0]);
         return doc.dump();
     },
     {"Json/En/Case2", "stage 1 has 5 questions"}, kShippedStages},
    {"StageWithoutQuestions", kCase1, Set("/stage/1/section", json::array()),
     {"Json/En/Case1", "stage 2 has 0 questions"}, kShippedStages},
    {"InvalidUtf8InAText", kCase1,
     [](const std::string& t) {
         const std::string name = json::parse(t)["stage"][0]["stageName"];
         std::string out = t;
         out.replace(out.find(name), name.size(), "Rain \xc3\x28 Shop");
         return out;
     },
     {"Json/En/Case1: line 5, column ", "UTF-8"}, 8},
    {"VeryLongTexts", kCase1,
     [](const std::string& t) {
         json doc = json::parse(t);
         doc["stage"][0]["section"][0]["question"] = std::string(1 << 20, 'q');
         doc["stage"][0]["stageName"] = std::string(100000, 'n') + " " + std::string(100000, 'm');
         return doc.dump();
     },
     {}, kShippedStages},
    {"ExtraKeys", kCase1, Set("/stage/0/section/0/colour", "red"), {}, kShippedStages},
    {"IllustrationClimbingOutOfTheFolder", kCase1, Set("/stage/0/illust", "../../../../../etc/passwd.png"),
     {"Json/En/Case1: /stage/0/illust: '../../../../../etc/passwd.png' would leave the resource folder"},
     kShippedStages},
    {"AnswerPictureWithAnAbsolutePath", kCase2, Set("/stage/1/section/1/answer_image", "/etc/passwd"),
     {"Json/En/Case2: /stage/1/section/1/answer_image: '/etc/passwd' would leave"}, kShippedStages},
    {"CaseEmpty", kCase2, Replace(""), {"Json/En/Case2", "empty"}, 8},
};

bool SaidTogether(const std::vector<std::string>& parts, std::string* all = nullptr) {
    for (const auto& line : engine::Log::Lines()) {
        if (line.level != engine::LogLevel::Warning && line.level != engine::LogLevel::Error) continue;
        if (all) *all += line.text.substr(0, 300) + "\n";
        bool every = true;
        for (const auto& p : parts) every = every && line.text.find(p) != std::string::npos;
        if (every && !parts.empty()) return true;
    }
    return parts.empty();
}

int StagesLoaded() {
    int n = 0;
    for (const auto& c : casebook::GameDataManager::Instance().jsonDataList) n += static_cast<int>(c.stage.size());
    return n;
}

class BadContent : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadContent, IsNamedWithItsPlaceAndTheGameGoesOnWithTheRest) {
    const BadInput& bad = GetParam();
    TempAssets assets;
    CopyRealAssets(assets);
    const fs::path file = assets.Dir() / bad.file;
    const std::string text = bad.make(Read(file));
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    GameHarness game(assets.Dir());
    game.Start();
    std::string all;
    EXPECT_TRUE(SaidTogether(bad.said, &all)) << "wanted one line with " << ::testing::PrintToString(bad.said)
                                              << "; the log said:\n" << all;
    if (bad.stagesLoaded >= 0) {
        EXPECT_EQ(StagesLoaded(), bad.stagesLoaded);
    }
    game.Frames(120);
    game.Dump();
    EXPECT_EQ(game.Rt().GetClock().Frame(), 121);
}

INSTANTIATE_TEST_SUITE_P(Content, BadContent, ::testing::ValuesIn(kContent),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
