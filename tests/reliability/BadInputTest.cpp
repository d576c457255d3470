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
    // Files are copied so that a test can overwrite them. The linked folders lead back to the
    // shipped ones, so a test must not write below Fonts, Resources/Texture or Resources/Audio:
    // the write would go through the link and change the real assets.
    const fs::path real = gamesupport::RealAssets();
    const auto link = [&](const fs::path& rel) { fs::create_directory_symlink(real / rel, into.Dir() / rel); };
    for (const auto& entry : fs::directory_iterator(real)) {
        const fs::path rel = entry.path().filename();
        // Resources is left to the second loop, because copying it whole here would pull in its
        // large Texture and Audio folders.
        if (rel == "Resources") continue;
        // A link fails with an exception if something of that name is already in the target
        // folder, while the copy below has overwrite_existing and replaces files it finds there.
        if (rel == "Fonts") link(rel);
        else fs::copy(entry.path(), into.Dir() / rel, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // This loop makes no Resources folder in the copy; it must be there already, since neither a
    // symlink nor a copy creates a missing parent.
    for (const auto& entry : fs::directory_iterator(real / "Resources")) {
        const fs::path rel = fs::path("Resources") / entry.path().filename();
        if (rel.filename() == "Texture" || rel.filename() == "Audio") link(rel);
        else fs::copy(entry.path(), into.Dir() / rel, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
}

using Edit = std::function<std::string(const std::string& original)>;

// Rewrites one file of the copy (a new one starts from nothing).
void Spoil(const TempAssets& assets, const std::string& name, const Edit& make) {
    const fs::path file = assets.Dir() / name;
    // Needed for a file in a folder the shipped assets may lack, such as
    // Resources/Prefab/Broken.json; an existing folder is left as it is.
    fs::create_directories(file.parent_path());
    // The whole text is read and edited before the file is opened for writing. Two edits of one
    // file therefore add up, the second working on the result of the first.
    const std::string text = make(storetest::ReadBytes(file));
    storetest::WriteBytes(file, text);
}

// Changes one value of a JSON file by its pointer and writes the file back.
Edit Set(const std::string& pointer, json value) {
    // Pointer and value are captured by copy, because the edit is stored in a static table and
    // runs long after Set has returned.
    return [pointer, value](const std::string& text) {
        json doc = json::parse(text);
        // Indexing by pointer creates a key that does not exist yet, which is how ExtraKeys adds
        // /stage/0/section/0/colour.
        doc[json::json_pointer(pointer)] = value;
        // Writing the document out again moves its lines and sorts its keys, so cases built with
        // Set expect a JSON pointer in the message and not a line number.
        return doc.dump(2);
    };
}

// Removes a key (or an element) at a pointer.
Edit Remove(const std::string& pointer) {
    return [pointer](const std::string& text) {
        json doc = json::parse(text);
        const json::json_pointer p(pointer);
        // The parent decides what the last part of the pointer means. For /stage/3/section/3 the
        // parent is an array and its element 3 goes, leaving three questions; for
        // /stage/1/EnStagePath it is an object and the key goes.
        json& parent = doc[p.parent_pointer()];
        if (parent.is_array()) parent.erase(std::stoul(p.back()));
        else parent.erase(p.back());
        return doc.dump(2);
    };
}

// Ignores what the file held, so it also suits a file that did not exist.
Edit Replace(std::string text) {
    return [text](const std::string&) { return text; };
}

// One spoiled file and what the game must say and still load afterwards. The content and the table
// cases share this type, and so the same test body.
struct BadInput {
    // Becomes the last part of the test's name, so it must be unique within its table and hold
    // nothing but letters, digits and underscores, as gtest demands.
    const char* name;
    const char* file;  // below the asset folder
    Edit make;
    // Said together in one warning or error line: the file, the place and the fault.
    std::vector<std::string> said;
    // With -1 the count is not checked, which is what the table cases get by leaving it out.
    int stagesLoaded = -1;  // of all cases together, when it matters
};

// gtest finds this by the argument's namespace and shows the case's name in its output; without it
// the raw bytes of the struct would be printed.
void PrintTo(const BadInput& b, std::ostream* out) { *out << b.name; }

constexpr const char* kConfig = "Resources/Json/StageNum/StageConfig.json";
constexpr const char* kCase1 = "Resources/Json/En/Case1.json";
constexpr const char* kCase2 = "Resources/Json/En/Case2.json";
// Three cases of four stages. A fault that costs one whole case leaves 8.
constexpr int kShippedStages = 12;

// The last number tells how far a fault may reach: 0 where the config gives no usable list of
// cases, 8 where one case of four stages is dropped, and 12 where the game reports or ignores the
// fault and keeps the stage. Messages name a file by its resource path without the extension, so
// the expected texts have no .json.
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
         // Repeats the first question at the end, taking the stage from four questions to five.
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
         // The byte c3 opens a two-byte character, but 28 is a plain '(' and cannot continue it.
         // The stage name must stand in the file just as it parses, without escapes, or find()
         // gives npos and replace() throws.
         out.replace(out.find(name), name.size(), "Rain \xc3\x28 Shop");
         return out;
     },
     {"Json/En/Case1: line 5, column ", "UTF-8"}, 8},
    {"VeryLongTexts", kCase1,
     [](const std::string& t) {
         json doc = json::parse(t);
         // About a million letters without a single place to break the line. The name below has
         // one space between two runs of 100000, so it can break once and both halves are still
         // far too wide.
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

// One warning or error line holds every part.
void ExpectSaidTogether(const std::vector<std::string>& parts) {
    // A case with no expected text passes here whatever the log holds; it does not require the log
    // to be silent.
    if (parts.empty()) return;
    std::string all;
    for (const auto& line : engine::Log::Lines()) {
        if (line.level != engine::LogLevel::Warning && line.level != engine::LogLevel::Error) continue;
        // Gathered for the failure message alone. The cut at 300 bytes keeps that readable when a
        // line quotes a huge input; the search below still uses the full line.
        all += line.text.substr(0, 300) + "\n";
        bool every = true;
        // Parts found in different lines do not count: the file, the place and the fault must be
        // readable from one line.
        for (const auto& p : parts) every = every && line.text.find(p) != std::string::npos;
        if (every) return;
    }
    // This does not end the test, so the dump and the frame count after it are still checked.
    ADD_FAILURE() << "wanted one line with " << ::testing::PrintToString(parts) << "; the log said:\n" << all;
}

// Reads the shared data manager, so it means something only after the game has started. A case
// that was dropped adds nothing to the sum, whether it is absent or has an empty stage list.
int StagesLoaded() {
    int n = 0;
    for (const auto& c : casebook::GameDataManager::Instance().jsonDataList) n += static_cast<int>(c.stage.size());
    return n;
}


// Language tables: the table the scene's labels take their captions from, and its copy in the
// streaming assets that the settings' reload reads.
constexpr const char* kTable = "Resources/English.txt";
constexpr const char* kStreamingTable = "StreamingAssets/English";

// Keeps the key of each line and swaps its value: with the value "w", "common.close=Close" becomes
// "common.close=w". The cut is at the first '='. A line without one is kept whole as the key, and
// a blank line becomes "=w".
std::string EveryValue(const std::string& table, const std::string& value) {
    std::istringstream in(table);
    std::string out;
    for (std::string line; std::getline(in, line);) out += line.substr(0, line.find('=')) + "=" + value + "\n";
    return out;
}

// These leave stagesLoaded at -1, as a language table has no bearing on the cases. The value with
// a NUL is built with an explicit length, because a plain literal would end at the NUL. Rows with
// no expected text ask only that the game keeps running.
const BadInput kTables[] = {
    {"TableBinary", kTable, Replace(storetest::Garbage(20000)), {"English: line ", "is skipped"}},
    {"TableOfInvalidUtf8", kTable, [](const std::string& t) { return EveryValue(t, "\xff\xfe\xc3\x28"); },
     {"English: line 1 is not UTF-8 text"}},
    {"TableWithNuls", kTable, [](const std::string& t) { return EveryValue(t, std::string("Cl\0se", 5)); },
     {"English: line 1 is not UTF-8 text"}},
    {"TableBinaryTail", kTable, [](const std::string& t) { return t + storetest::Garbage(1 << 20); },
     {"English: ", "more lines like these are skipped"}},
    {"TableWithVeryLongValues", kTable, [](const std::string& t) { return EveryValue(t, std::string(1 << 16, 'w') + " w"); },
     {}},
    {"TableWithoutEqualsSigns", kTable, Replace("common.close\ncommon.back\r\n\n\n"), {"English: line 1 has no '='"}},
    {"TableOfEmptyKeys", kTable, Replace("=\n==\n=x=y\n"), {}},
    {"TableEmpty", kTable, Replace(""), {"English: the language table is empty"}},
    {"StreamingTableBinary", kStreamingTable, Replace(storetest::Garbage(20000)), {"StreamingAssets/English: line "}},
};

class BadData : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadData, IsNamedWithItsPlaceAndTheGameGoesOnWithTheRest) {
    const BadInput& bad = GetParam();
    TempAssets assets;
    CopyRealAssets(assets);
    // Must come before the harness starts the game, which reads the content at start.
    Spoil(assets, bad.file, bad.make);

    // Declared after the asset folder, so it is destroyed first and the folder outlives the game
    // that uses it.
    GameHarness game(assets.Dir());
    game.Start();
    if (bad.stagesLoaded >= 0) {
        EXPECT_EQ(StagesLoaded(), bad.stagesLoaded);
    }
    // The settings' reload: the streaming copy adds what the table lacks.
    game.Manager().ChangeLaug();
    game.Frames(120);
    // Checked after the reload and the frames, so that a message from the streaming table, which
    // the reload reads, is in the log by now.
    ExpectSaidTogether(bad.said);
    // Nothing is compared here; the dump has to get through the odd data without throwing.
    game.Dump();
    // The 120 frames above and one from before them. A lower count would mean that the game
    // stopped stepping on the way.
    EXPECT_EQ(game.Rt().GetClock().Frame(), 121);
}

// The test body runs once for each row, under names such as
// Content/BadData.IsNamedWithItsPlaceAndTheGameGoesOnWithTheRest/ConfigCutOff. The prefix keeps
// these apart from the Tables set, which uses the same fixture.
INSTANTIATE_TEST_SUITE_P(Content, BadData, ::testing::ValuesIn(kContent),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Tables, BadData, ::testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

// Scene and template files stop the program at start with the file and the object; scripts
// stop it with their line. The program is run in this process on a copy of the assets.
struct ProgramRun {
    // The tests below expect 0 for a run that ends well, 1 for a bad scene or template file and 2
    // for a bad script command.
    int status;
    std::string errors;
};

ProgramRun RunGame(const TempAssets& assets, const std::string& script) {
    // The script, the data folder and the dump all lie inside the copy, so a run leaves the
    // shipped assets alone.
    const fs::path file = assets.Dir() / "run.script";
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before the program reads it. Binary mode keeps NULs and line ends as given, and a
    // second run on the same copy overwrites the first script.
    std::ofstream(file, std::ios::binary) << script;
    std::string errors;
    const int status = gamesupport::RunProgram(
        {"--headless", "--assets", assets.Dir().string(), "--data-dir", (assets.Dir() / "data").string(), "--script",
         file.string(), "--dump", (assets.Dir() / "dump.json").string()},
        &errors);
    return {status, errors};
}

constexpr const char* kScene = "Scenes/Main.scene.json";
constexpr const char* kReview = "Scenes/Main/ReviewPanel.json";

// Sets key: value on the objects of that name in a scene or screen file.
Edit InObject(const std::string& name, const std::string& key, json value) {
    // Works on one file and does not follow includes: an object of the review panel has to be
    // changed in kReview, not in kScene. If the name occurs more than once, each object bearing it
    // is changed.
    return [=](const std::string& text) {
        json doc = json::parse(text);
        std::function<void(json&)> apply = [&](json& o) {
            // Replaces the whole value, so setting "components" drops those the object had. An
            // entry without a name, such as an include, reads as "" and is passed over.
            if (o.value("name", "") == name) o[key] = value;
            // Looked at after the change, so new children are visited too. When Canvas gets a lone
            // include entry as its children, the walk finds no name there and ends.
            if (o.contains("children"))
                for (auto& child : o["children"]) apply(child);
        };
        // The scene file holds a list under "objects", while an included screen file is itself a
        // single object.
        if (doc.contains("objects")) {
            for (auto& o : doc["objects"]) apply(o);
        } else {
            apply(doc);
        }
        return doc.dump(2);
    };
}

struct BadScene {
    const char* name;
    // More than one file may be spoiled for a case: TemplateBroken points an object at a template
    // and also writes that template. The edits run in the order listed.
    std::vector<std::pair<std::string, Edit>> files;
    std::vector<std::string> said;  // in the message the program stops with
};

void PrintTo(const BadScene& b, std::ostream* out) { *out << b.name; }

// Builds a complete "components" value with one entry: Component("Image", {{"color", 5}}) gives
// [{"color": 5, "type": "Image"}]. The fields are taken by value, so adding the type changes a
// copy.
json Component(const std::string& type, json fields = json::object()) {
    fields["type"] = type;
    return json::array({fields});
}

// The expected path of an object starts at the scene's root, as in 'Canvas/ReviewPanel/bg/Title',
// though the file named beside it is the included one that holds the fault.
const BadScene kScenes[] = {
    {"UnknownComponentType", {{kReview, InObject("Title", "components", Component("Imgae"))}},
     {"Scenes/Main/ReviewPanel.json: object 'Canvas/ReviewPanel/bg/Title': unknown component type 'Imgae'"}},
    {"UnknownField", {{kReview, InObject("Divider", "components", Component("Image", {{"colour", "#fff"}}))}},
     {"Scenes/Main/ReviewPanel.json: object 'Canvas/ReviewPanel/bg/Divider'", "colour"}},
    {"FieldOfTheWrongType", {{kReview, InObject("Divider", "components", Component("Image", {{"color", 5}}))}},
     {"Scenes/Main/ReviewPanel.json: object 'Canvas/ReviewPanel/bg/Divider'", "Image.color"}},
    {"ReferenceToNothing", {{kScene, InObject("NetCheck", "components", Component("Inter", {{"notNet", "Canvas/Nowhere"}}))}},
     {"Scenes/Main.scene.json: object 'NetCheck'", "Canvas/Nowhere"}},
    {"UnknownObjectKey", {{kReview, InObject("bg", "colour", "red")}},
     {"Scenes/Main/ReviewPanel.json: object 'Canvas/ReviewPanel/bg': unknown key 'colour'"}},
    {"RectOfTheWrongShape", {{kReview, InObject("bg", "rect", {{"size", {1, 2, 3}}})}},
     {"Scenes/Main/ReviewPanel.json: object 'Canvas/ReviewPanel/bg'", "rect size"}},
    {"ObjectWithoutAName", {{kReview, InObject("bg", "children", json::array({json::object()}))}},
     {"Scenes/Main/ReviewPanel.json: object 'Canvas/ReviewPanel/bg'", "needs a \"name\""}},
    {"IncludeOfNothing", {{kScene, InObject("Canvas", "children", json::array({{{"include", "Main/Nope"}}}))}},
     {"Scenes/Main.scene.json: object 'Canvas'", "no file Scenes/Main/Nope.json"}},
    {"IncludeLeavingTheFolder",
     {{kScene, InObject("Canvas", "children", json::array({{{"include", "../../../etc/passwd"}}}))}},
     {"Scenes/Main.scene.json: object 'Canvas'", "would leave the Scenes folder"}},
    {"IncludedFileCutOff", {{kReview, [](const std::string& t) { return t.substr(0, t.size() / 2); }}},
     {"Scenes/Main/ReviewPanel.json: line "}},
    {"IncludedFileBinary", {{kReview, Replace(storetest::Garbage(5000))}}, {"Scenes/Main/ReviewPanel.json: line "}},
    {"SceneNotAnObject", {{kScene, Replace("[]")}}, {"Scenes/Main.scene.json", "objects"}},
    {"ObjectsNestedTooDeep",
     {{kReview,
       [](const std::string&) {
           json o = {{"name", "leaf"}};
           // Each round wraps the object so far as the only child of a new one. After 100 rounds
           // n99 is the root and the leaf lies 101 objects deep.
           for (int i = 0; i < 100; ++i) o = {{"name", "n" + std::to_string(i)}, {"children", json::array({o})}};
           return o.dump();
       }}},
     {"Scenes/Main/ReviewPanel.json", "nested too deeply"}},
    {"TemplateMissing", {{kReview, InObject("bg", "template", "Prefab/Nope")}},
     {"Scenes/Main/ReviewPanel.json: object 'Canvas/ReviewPanel/bg'", "Prefab/Nope"}},
    {"TemplateBroken",
     {{kReview, InObject("bg", "template", "Prefab/Broken")},
      {"Resources/Prefab/Broken.json", Replace("{\"name\": \"Broken\", \"components\": [{\"type\": \"Imgae\"}]}")}},
     {"Prefab/Broken.json", "unknown component type 'Imgae'"}},
    {"TemplateNotJson", {{kReview, InObject("bg", "template", "Prefab/Broken")}, {"Resources/Prefab/Broken.json", Replace("{")}},
     {"Prefab/Broken", "line 1, column 2"}},
};

class BadSceneFile : public ::testing::TestWithParam<BadScene> {};

TEST_P(BadSceneFile, StopsTheProgramNamingTheFileAndTheObject) {
    const BadScene& bad = GetParam();
    TempAssets assets;
    CopyRealAssets(assets);
    for (const auto& [name, make] : bad.files) Spoil(assets, name, make);
    // The script itself is valid, so a failure must come from the spoiled files and not from a
    // command.
    const ProgramRun run = RunGame(assets, "frames 10\n");
    EXPECT_EQ(run.status, 1) << run.errors;
    // Here the parts are sought one by one in the whole error text, not in a single line as for
    // the log.
    for (const auto& part : bad.said) EXPECT_THAT(run.errors, ::testing::HasSubstr(part));
    // The message must come first, with nothing printed to the errors ahead of it.
    EXPECT_THAT(run.errors, ::testing::StartsWith("casebook: "));
}

INSTANTIATE_TEST_SUITE_P(Scenes, BadSceneFile, ::testing::ValuesIn(kScenes),
                         [](const auto& info) { return std::string(info.param.name); });

// Lines that are not text never reach a label; what is text, however odd, is drawn.
TEST(BadTableDrawn, OddCaptionsAreLaidOutAndDrawn) {
    TempAssets assets;
    CopyRealAssets(assets);
    const fs::path table = assets.Dir() / kTable;
    // Combining marks without a base, a line separator, right-to-left text, joiners, an emoji,
    // a replacement character, a long unbreakable word and tabs.
    const std::string junk = "\xcc\x81\xcc\x81 \xe2\x80\xa8 \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xe2\x80\x8d\xf0\x9f\x98\x80"
                             "\xe2\x80\x8d \xef\xbf\xbd\t\t" + std::string(5000, 'w');
    // The caption has neither '=' nor a line feed, so each entry of the table stays one line with
    // its key intact.
    Spoil(assets, kTable, [&](const std::string& t) { return EveryValue(t, junk); });
    const fs::path shot = assets.Dir() / "shot.png";
    // The 30 frames before the picture let the captions be laid out and drawn; those after it show
    // that the game still runs.
    const ProgramRun run = RunGame(assets, "frames 30\nscreenshot " + shot.string() + "\nframes 30\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    // If no picture was written, file_size throws, and that fails the test as well.
    EXPECT_GT(fs::file_size(shot), 0u);
}

// The cases share one copy of the assets, since they differ in the script alone and copying is
// slow by comparison.
TEST(BadScript, EveryBadCommandStopsTheScriptWithItsLine) {
    TempAssets assets;
    CopyRealAssets(assets);
    const struct {
        // A std::string and not a char pointer, because one of the scripts has a NUL inside it.
        std::string script;
        // Script lines count from 1, so a valid first command puts the bad one at script:2. This
        // shows that the number is that of the failing line and not a constant.
        std::string said;
    } cases[] = {
        {"frames 2\n" + storetest::Garbage(300) + "\n", "script:2: unknown command"},
        {std::string("frames 1\nfra\0mes 2\n", 20), "script:2: unknown command"},
        {"frames 1\n" + std::string(1 << 20, 'x') + "\n", "script:2: unknown command 'xxxx"},
        {"frames 99999999999\n", "script:1: the number of frames is too large"},
        {"wait 1e300\n", "script:1: wait: 1e300 s is too large"},
        {"frames -1\n", "script:1: the number of frames must be a whole number"},
        {"frames 2.5\n", "script:1: the number of frames must be a whole number"},
        {"wait -1\n", "script:1: wait: the time cannot be negative"},
        {"wait nan\n", "script:1: the time must be a number"},
        {"wait inf\n", "script:1: the time must be a number"},
        {"tap 1e39 5\n", "script:1: x must be a number"},
        {"tap 5 5 5\n", "script:1: tap: unexpected words at the end"},
        {"touch down -1 5 5\n", "script:1: the finger id must be a whole number"},
        {"click " + std::string(100000, '/') + "\n", "script:1: click: no object at"},
        {"dump\n", "script:1: dump: missing the file name"},
        {"dump /proc/casebook/nowhere/dump.json\n", "script:1: /proc/casebook/nowhere/dump.json: cannot write the dump"},
        {"screenshot /proc/casebook/nowhere/shot.png\n", "script:1: /proc/casebook/nowhere/shot.png: cannot write the screenshot"},
    };
    for (const auto& c : cases) {
        // Names the case in a failure, as the checks below stand in a loop and do not end it.
        SCOPED_TRACE(c.said);
        const ProgramRun run = RunGame(assets, c.script);
        EXPECT_EQ(run.status, 2) << run.errors.substr(0, 500);
        // Some scripts hold a word of a hundred thousand letters or more, which the message may
        // quote. Cutting at 500 keeps the output short and also requires the line and the reason
        // to stand near the start.
        EXPECT_THAT(run.errors.substr(0, 500), ::testing::HasSubstr(c.said));
    }
}

}  // namespace
