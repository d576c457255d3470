/*
 * Builds one complete game on an asset folder, drives it by script commands or single frames, and
 * takes it down again. The constructor gives the runtime its fonts, store, host, screen size and
 * seed before Start loads the scene. ToStartMenu calls Start itself, while ToGameScreen needs the
 * start menu to be up already. The content list is shared by the whole process, so it is emptied
 * at both ends of a game's life.
 */
#include "BenchGame.h"

#include "app/Script.h"
#include "app/Setup.h"
#include "core/GameDataManager.h"
#include "core/PanelName.h"
#include "core/UIGameManager.h"
#include "platform/host/DesktopHost.h"
#include "platform/services/Log.h"
#include "platform/store/MemoryStore.h"

#ifndef CASEBOOK_BINARY_DIR
#define CASEBOOK_BINARY_DIR "."
#endif

namespace benchgame {

namespace fs = std::filesystem;

fs::path Game::BuildAssets() { return fs::path(CASEBOOK_BINARY_DIR) / "assets"; }

Game::Game(Options o) {
    // A function-local static is initialised once per process, so a second game does not register
    // the classes again.
    static const bool registered = [] {
        casebook::RegisterAllComponents();
        return true;
    }();
    (void)registered;
    engine::Log::SetConsole(false);
    // The content list outlives a runtime (it is the loader's); a new game starts it empty.
    casebook::GameDataManager::Instance().jsonDataList.clear();
    engine::Log::Clear();
    sdl_ = std::make_unique<engine::SdlLibraries>(false);
    const fs::path assets = o.assets.empty() ? BuildAssets() : o.assets;
    rt_ = std::make_unique<engine::Runtime>(assets);
    fs::path font = rt_->GetResources().FontPath();
    if (!fs::is_regular_file(font)) font = engine::SdlFonts::FindFallback();
    fonts_ = std::make_unique<engine::SdlFonts>(font);
    rt_->SetFonts(fonts_.get());
    rt_->SetStore(o.store ? std::move(o.store) : std::make_unique<engine::MemoryStore>());
    if (o.host) rt_->SetHost(std::make_unique<engine::DesktopHost>());
    else rt_->SetHost(std::make_unique<engine::NoHost>());
    rt_->GetSystem().SetScreenSize({static_cast<float>(o.width), static_cast<float>(o.height)});
    rt_->GetSystem().SetLanguage(engine::SystemLanguage::English);
    // The fixed seed makes the random sequence the same in every run.
    rt_->GetRandom().Seed(0);
    target_ = std::make_unique<engine::SoftwareTarget>(o.width, o.height, *fonts_);
}

// Teardown reverses construction: the target and the runtime both refer to the fonts, so they go
// before them, and SDL goes last.
Game::~Game() {
    target_.reset();
    rt_->SetFonts(nullptr);
    rt_.reset();
    casebook::GameDataManager::Instance().jsonDataList.clear();
    fonts_.reset();
    sdl_.reset();
}

void Game::Start() {
    rt_->LoadSceneNow("Main");
    Frame();
}

void Game::Run(const std::string& command) {
    casebook::ScriptRunner runner(*rt_, {});
    runner.Run(command);
}

// Game time moves by a fixed step, however long the frame really takes.
void Game::Frame() { rt_->Frame(casebook::ScriptRunner::kFrame); }

void Game::Draw() {
    target_->Painter().Clear(engine::kBackdrop);
    rt_->Layout();
    rt_->Draw(target_->Painter());
}

void Game::Present() { target_->Present(*rt_); }

void Game::ToStartMenu() {
    Start();
    Run("wait 2");
}

void Game::ToGameScreen() {
    using casebook::PanelName;
    auto& m = casebook::UIGameManager::Instance();
    // A missing panel counts as not shown. The optional cards are tested first because a failing
    // command throws.
    auto shown = [&](PanelName n) {
        auto* p = m.GetPanel<casebook::BasePanel>(n);
        return p && p->IsShow();
    };
    Run("click Canvas/StartGamePanel/bg/StartBtn");
    if (shown(PanelName::StageStrart)) Run("tap 320 300");
    Run("wait 1");
    if (shown(PanelName::QuestionPanel)) Run("click Canvas/QuestionPanel/bg/ShowTextBG/CloseBtn");
    if (engine::Object* t = rt_->GetScene().Find("Canvas/GamePanel/TutorialPanel"); t && t->ActiveInHierarchy())
        Run("click Canvas/GamePanel/TutorialPanel/CloseBtn");
    Run("wait 1");
}

}  // namespace benchgame
