// The language table, its choice and format, the streaming-assets top-up and the two label
// components.
#include <gtest/gtest.h>

#include "core/LocalizationManager.h"
#include "core/TextHelp.h"
#include "game_support/GameTestSupport.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"

namespace {

using casebook::LocalizationManager;
using gamesupport::GameHarness;
using gamesupport::TempAssets;
using Table = std::map<std::string, std::string, std::less<>>;

// Copies the texts of one level out of the shared log, in the order they were written. Tests
// compare the whole returned list, so an unexpected extra line of that level fails them as surely
// as a missing one.
std::vector<std::string> Lines(engine::LogLevel level) {
    std::vector<std::string> out;
    for (const auto& l : engine::Log::Lines())
        if (l.level == level) out.push_back(l.text);
    return out;
}

// The tests drive the language table through Begin() and then L().Init(). Begin() alone leaves the
// choice and reading of the table to the test, which can still change the resources or the log in
// between.
class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { gamesupport::WriteStandInResources(assets_); }
    // A run with only a runtime and the given stored table name and device language.
    void Begin(const std::string& stored = "", engine::SystemLanguage device = engine::SystemLanguage::English) {
        // The old game has to be gone before the next is built: assigning the new one directly
        // would construct it while the old one was still alive.
        game_.reset();
        assets_.Scene("Empty", R"({"name": "Empty", "objects": []})");
        game_ = std::make_unique<GameHarness>(assets_.Dir(), gamesupport::HarnessOptions{.screen = {1080, 1920}, .language = device, .host = false});
        // An empty name leaves the key unset instead of storing an empty text, so those cases test
        // a store without a choice.
        if (!stored.empty()) game_->Store().SetString("Language", stored);
        game_->Load("Empty");
    }
    // Looked up at each call, so no reference is kept across a Begin() that replaces the game.
    LocalizationManager& L() { return LocalizationManager::GetInstance(); }
    TempAssets assets_;
    // Declared after assets_ and so destroyed before it: the game ends while its folder object
    // still exists.
    std::unique_ptr<GameHarness> game_;
};

// The stored value is the table's name exactly as listed, with ".txt" for Japanese and Russian and
// without it for English and Chinese. Traditional Chinese and languages without a table fall back
// to English.
TEST_F(LocalizationTest, TheStoredTableWinsOverTheDeviceLanguage) {
    using D = engine::SystemLanguage;
    const struct {
        const char* stored;
        D device;
        const char* table;
    } cases[] = {
        {"English", D::Chinese, "English"},
        {"", D::ChineseTraditional, "English"},
        {"", D::ChineseSimplified, "Chinese"},
        {"", D::Chinese, "Chinese"},
        {"", D::Japanese, "Japanese.txt"},
        {"", D::Russian, "Russian.txt"},
        {"", D::Other, "English"},
        {"Russian.txt", D::English, "Russian.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + engine::LanguageTag(c.device));
        Begin(c.stored, c.device);
        L().Init();
        EXPECT_EQ(L().language, c.table);
        // The name could be right with nothing read, so the entry count shows that a table was
        // loaded as well.
        EXPECT_EQ(L().dic.size(), 2u);
    }
}

// The stored name becomes a resource name and a path: anything but the four tables is
// refused in favour of the device's table.
TEST_F(LocalizationTest, AStoredNameThatIsNoTableIsRefused) {
    // "chinese" differs from a real table only in its first letter, so the comparison has to
    // respect case.
    for (const char* stored : {"../../Scenes/Main.scene.json", "/etc/passwd", "french", "chinese"}) {
        SCOPED_TRACE(stored);
        Begin(stored, engine::SystemLanguage::Chinese);
        L().Init();
        EXPECT_EQ(L().language, "Chinese");
        EXPECT_EQ(L().GetValue("common.close"), "关闭");
        EXPECT_EQ(Lines(engine::LogLevel::Warning),
                  std::vector<std::string>{"the stored Language '" + std::string(stored) +
                                           "' is not a language table; using the device's language"});
    }
}

TEST_F(LocalizationTest, TableLinesSplitAtEqualsSignsAndKeepEverythingElse) {
    Begin();
    const struct {
        const char* text;
        Table table;
    } cases[] = {
        {"a=1=2\nb=x", {{"a", "1"}, {"b", "x"}}},                       // text after a second "=" is dropped
        {"a = 1 \nb= ", {{"a ", " 1 "}, {"b", " "}}},                   // nothing is trimmed
        {"a=first\na=second", {{"a", "first"}}},                        // the first line wins
        {"a=1\r\nb=2\r\n", {{"a", "1\r"}, {"b", "2\r"}}},                // Windows line ends stay in the values
        {"a=\n=b", {{"a", ""}, {"", "b"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.text)));
        // AddEntries() keeps entries that are already there. Without the clear, "a" would still be
        // "1" from the first case when "a=first" is read, and the third case would fail.
        L().dic.clear();
        L().AddEntries(c.text, "T");
        EXPECT_EQ(L().dic, c.table);
    }
}

// A line without "=" is skipped and reading goes on; only a non-empty one is reported.
TEST_F(LocalizationTest, ALineWithoutEqualsSignCostsNoEntryAfterIt) {
    Begin();
    assets_.Resource("English.txt", "a=1\n\nb=2\nstray words\nc=3\n");
    // Anything logged while the game was set up would otherwise end up in the exact comparison of
    // warnings below.
    engine::Log::Clear();
    L().Init();
    EXPECT_EQ(L().dic, (Table{{"a", "1"}, {"b", "2"}, {"c", "3"}}));
    EXPECT_EQ(Lines(engine::LogLevel::Warning), std::vector<std::string>{"English: line 4 has no '=' and is skipped"});
    EXPECT_TRUE(Lines(engine::LogLevel::Error).empty());
}

TEST_F(LocalizationTest, AMissingTableLeavesItEmptyWithAnError) {
    std::filesystem::remove(assets_.Dir() / "Resources/English.txt");
    Begin();
    // A leftover entry shows that Init() empties the dictionary even when it finds no table to
    // fill it with.
    L().dic["old"] = "stale";
    L().Init();
    EXPECT_TRUE(L().dic.empty());
    // An absent key gives no value at all, which differs from a key whose value is empty, as in
    // the line "a=".
    EXPECT_EQ(L().GetValue("common.close"), std::nullopt);
    EXPECT_EQ(Lines(engine::LogLevel::Error),
              std::vector<std::string>{"English: no such language table; the localised labels stay empty"});
}

TEST_F(LocalizationTest, TheStreamingCopyAddsOnlyWhatTheTableLacks) {
    gamesupport::WriteStandInGame(assets_, {1});
    // One key the table already has and one it lacks: "common.close" must keep the table's
    // "Close", while "extra" must be added.
    assets_.Write("StreamingAssets/English", "common.close=Shut\nextra=More");
    GameHarness game(assets_.Dir());
    game.Start();
    game.Manager().ChangeLaug();
    EXPECT_FALSE(L().GetValue("extra")) << "entries come once the request has completed, in the next frame";
    game.Frames(1);
    EXPECT_EQ(L().GetValue("extra"), "More");
    EXPECT_EQ(L().GetValue("common.close"), "Close");

    // A request that fails adds nothing and ends with the error in the log.
    std::filesystem::remove(assets_.Dir() / "StreamingAssets/English");
    // The first request put this entry in. Left there, it would make the last check fail although
    // the second request added nothing.
    L().dic.erase("extra");
    game.Manager().ChangeLaug();
    game.Frames(1);
    // Fatal, because the next check reads the first element and must not run on an empty list.
    ASSERT_EQ(game.Errors().size(), 1u);
    EXPECT_NE(game.Errors()[0].find("StreamingAssets/English: no such file in the streaming-assets folder"), std::string::npos)
        << game.Errors()[0];
    EXPECT_FALSE(L().GetValue("extra"));
}

TEST_F(LocalizationTest, LabelsTakeTheirTextsWhenTheyStart) {
    gamesupport::WriteStandInGame(assets_, {1});
    // "Known" and "Unknown" differ in whether the table has their key. "Plain" and "Spaced" have
    // the same size, font size and text, so any difference in their line breaks comes from
    // TextHelp.
    assets_.Scene("Labels", R"({"name": "Labels", "objects": [
      {"name": "UIGameManager", "components": [{"type": "UIGameManager"}]},
      {"name": "Known", "components": [{"type": "Text", "text": "common.back"}, {"type": "LocalizationText"}]},
      {"name": "Unknown", "components": [{"type": "Text", "text": "no.such.key"}, {"type": "LocalizationText"}]},
      {"name": "Plain", "rect": {"size": [80, 200]}, "components": [{"type": "Text", "text": "two words", "fontSize": 20}]},
      {"name": "Spaced", "rect": {"size": [80, 200]},
       "components": [{"type": "Text", "text": "two words", "fontSize": 20}, {"type": "TextHelp"}]}]})");
    GameHarness game(assets_.Dir(), {.screen = {1080, 1920}, .language = engine::SystemLanguage::Chinese, .host = false});
    game.Load("Labels");
    EXPECT_EQ(game.Get<engine::Text>("Known")->GetText(), "common.back") << "not before the label starts";
    game.Frames(1);
    EXPECT_EQ(game.Get<engine::Text>("Known")->GetText(), "返回");
    // An unknown key blanks the label; the key itself does not stay on the screen.
    EXPECT_EQ(game.Get<engine::Text>("Unknown")->GetText(), "");
    auto* spaced = game.Get<engine::Text>("Spaced");
    // TextHelp replaces the plain space with a no-break space, at which a line may not end.
    EXPECT_EQ(spaced->GetText(), "two\u00a0words");
    // Too narrow for both words: a plain space ends the first line after "two".
    ASSERT_FALSE(spaced->Lines().empty());
    // Line ends are byte offsets. "two " is 4 bytes, so an end of at most 4 means that "words"
    // went to the next line.
    EXPECT_LE(game.Get<engine::Text>("Plain")->Lines()[0].end, std::string("two ").size());
    // The no-break space takes two bytes in UTF-8, which makes "two" with it 5 bytes long. An end
    // beyond 5 means that part of "words" is on the first line.
    EXPECT_GT(spaced->Lines()[0].end, std::string("two\u00a0").size());
    // A text set later is treated too, once the label is rebuilt, so the replacement is not
    // limited to the start step.
    spaced->SetText("set again");
    spaced->Rebuild();
    EXPECT_EQ(spaced->GetText(), "set\u00a0again");
}

}  // namespace
