/*
 * Builds the game that the screen tests run against and gives them short ways to read and press
 * it. A test first picks what differs from the shipped game: its content, a scene lacking one
 * screen, or a stored progress. These choices only prepare files or a pending store write, so they
 * must come before Load, Start or StartAtMenu, which go through Make to build a harness from them.
 * The path lookups then read the live scene, and Obj and the component readers throw on a missing
 * target, so a wrong path ends the test instead of dereferencing null.
 */
#include "screens/ScreensTest.h"

#include <algorithm>
#include <fstream>

#include "core/PersonData.h"

namespace screenstest {

namespace fs = std::filesystem;

int RecordingAudio::Play(const engine::AudioClip& clip, bool loop, float volume) {
    // Voices are appended and never removed here, so the returned index stays a valid id: 0 for
    // the first play, 1 for the second, even after the first has stopped.
    voices.push_back({clip.name, loop, volume, true});
    return static_cast<int>(voices.size()) - 1;
}

void RecordingAudio::SetVolume(int voice, float volume) {
    if (voice >= 0 && voice < static_cast<int>(voices.size())) voices[static_cast<std::size_t>(voice)].volume = volume;
}

void RecordingAudio::Stop(int voice) {
    if (voice >= 0 && voice < static_cast<int>(voices.size())) voices[static_cast<std::size_t>(voice)].playing = false;
}

bool RecordingAudio::IsPlaying(int voice) const {
    return voice >= 0 && voice < static_cast<int>(voices.size()) && voices[static_cast<std::size_t>(voice)].playing;
}

float RecordingAudio::Heard(const std::string& clip) const {
    float loudest = 0;
    for (const Voice& v : voices)
        if (v.clip == clip && v.playing) loudest = std::max(loudest, v.volume);
    return loudest;
}

// Counts stopped voices too, so a test takes the count before an action and compares it
// afterwards.
int RecordingAudio::Started(const std::string& clip) const {
    return static_cast<int>(std::count_if(voices.begin(), voices.end(), [&](const Voice& v) { return v.clip == clip; }));
}

void WriteGame(const ptest::TempAssets& assets, const std::vector<int>* stagesPerCase) {
    const fs::path game = gamesupport::RealAssets();
    // With content of the test's own, Json is not linked, because a write through a link would
    // land in the build's files. Creating a link throws if the name is taken, so a fixture can be
    // filled only once.
    for (const auto& entry : fs::directory_iterator(game / "Resources"))
        if (!stagesPerCase || entry.path().filename() != "Json")
            fs::create_symlink(entry.path(), assets.Dir() / "Resources" / entry.path().filename());
    for (const char* linked : {"Fonts", "StreamingAssets"}) fs::create_directory_symlink(game / linked, assets.Dir() / linked);
    // Copied rather than linked because UseSceneWithout rewrites Main.scene.json, which through a
    // link would change the build's scene.
    fs::copy(game / "Scenes", assets.Dir() / "Scenes", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    if (stagesPerCase) gamesupport::WriteContent(assets, *stagesPerCase);
}

void ScreensTest::UseContent(const std::vector<int>& stagesPerCase) {
    WriteGame(fixture_, &stagesPerCase);
    ownContent_ = true;
}

void ScreensTest::UseSceneWithout(const std::string& screen) {
    WriteGame(fixture_, nullptr);
    const fs::path file = fixture_.Dir() / "Scenes" / "Main.scene.json";
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(file));
    for (auto& root : scene["objects"]) {
        if (root.value("name", "") != "Canvas") continue;
        auto& children = root["children"];
        // Compares the whole child, so only an entry with just this include is removed; one with
        // further keys stays, and an unknown screen removes nothing without an error.
        children.erase(std::remove(children.begin(), children.end(), nlohmann::json{{"include", "Main/" + screen}}), children.end());
    }
    std::ofstream(file, std::ios::trunc) << scene.dump(2);
    ownContent_ = true;
}

void ScreensTest::SaveProgress(Progress cursor, Progress max) {
    // The store does not exist until Make builds the harness, so the values are captured by copy
    // and written then. They are written again on each later Make, until another SaveProgress
    // replaces them.
    pending_ = [cursor, max](engine::KeyValueStore& s) {
        using casebook::PersonData;
        s.SetInt(PersonData::CurrentJsonId, cursor.json);
        s.SetInt(PersonData::CurrentStageId, cursor.stage);
        s.SetInt(PersonData::CurrentSectionId, cursor.section);
        s.SetInt(PersonData::maxJsonId, max.json);
        s.SetInt(PersonData::maxStageId, max.stage);
        s.SetInt(PersonData::maxSectionId, max.section);
    };
}

gamesupport::GameHarness* ScreensTest::Make(gamesupport::HarnessOptions options) {
    // The assignment alone would build the new harness before destroying the old one.
    game_.reset();  // one runtime at a time
    game_ = std::make_unique<GameHarness>(ownContent_ ? fixture_.Dir() : gamesupport::RealAssets(), options);
    game_->Store().SetInt(casebook::PersonData::First, 1);
    if (pending_) pending_(game_->Store());
    auto audio = std::make_unique<RecordingAudio>();
    // The runtime takes ownership on the next line; this pointer is good until the next Make.
    audio_ = audio.get();
    game_->Rt().SetAudio(std::move(audio));
    return game_.get();
}

GameHarness& ScreensTest::Load(gamesupport::HarnessOptions options) {
    Make(options)->Load();
    return *game_;
}

GameHarness& ScreensTest::Start(gamesupport::HarnessOptions options) {
    Make(options)->Start();
    return *game_;
}

GameHarness& ScreensTest::StartAtMenu(gamesupport::HarnessOptions options) {
    Start(options);
    game_->Wait(2.0f);
    // EXPECT rather than ASSERT, which returns without a value and so does not compile in a
    // function that returns a reference.
    EXPECT_TRUE(Shown(PanelName::StartGamePanel));
    EXPECT_FALSE(Active("Canvas/StartImage")) << "the intro has faded out";
    return *game_;
}

// A missing object counts as inactive here, unlike in Obj.
bool ScreensTest::Active(const std::string& path) {
    engine::Object* o = game_->Find(path);
    return o && o->ActiveInHierarchy();
}

engine::Object& ScreensTest::Obj(const std::string& path) {
    engine::Object* o = game_->Find(path);
    if (!o) throw std::runtime_error("no object at " + path);
    return *o;
}

std::string ScreensTest::TextOf(const std::string& path) {
    auto* t = Obj(path).GetComponent<engine::Text>();
    if (!t) throw std::runtime_error("no text at " + path);
    return t->GetText();
}

std::string ScreensTest::SpriteOf(const std::string& path) {
    auto* image = Obj(path).GetComponent<engine::Image>();
    if (!image) throw std::runtime_error("no image at " + path);
    return image->sprite ? image->sprite->name : "";
}

engine::Button& ScreensTest::ButtonOf(const std::string& path) {
    auto* b = Obj(path).GetComponent<engine::Button>();
    if (!b) throw std::runtime_error("no button at " + path);
    return *b;
}

int ScreensTest::HostCalls(const std::string& method) {
    int n = 0;
    const nlohmann::json dump = game_->Dump();
    for (const auto& call : dump["hostCalls"])
        if (call[0] == method) ++n;
    return n;
}

void ScreensTest::ContinueIntoGame() {
    Click(std::string(kMenu) + "/StartBtn");
    // The card appears only at a stage's first question and lies over the question, so it has to
    // go before the close button is clicked.
    if (Shown(PanelName::StageStrart)) Click("Canvas/StageStrart");
    Click("Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn");
}

void ScreensTest::OpenChoice() {
    if (Shown(PanelName::StartGamePanel)) ContinueIntoGame();
    Click(std::string(kGameUi) + "/BackBtn");
}

}  // namespace screenstest
