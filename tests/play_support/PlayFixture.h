#pragma once
// The game's real main scene with the play screens, for tests of play before every screen of
// the other layers exists: each registered screen that the scene lacks gets a stand-in (an
// invisible TestScreen), the choice screen's stand-in counts the solved questions it is told
// of, an ad facade is added when the scene has none, and an opener can show screens after the
// start-up, in place of the start menu.
//
//   fs::path dir = ...;
//   playtest::WritePlayFixture(dir, {"GamePanel"});
//   GameHarness game(dir);  game.Start();
#include <filesystem>
#include <string>
#include <vector>

#include "game_support/GameTestSupport.h"

namespace playtest {

namespace fs = std::filesystem;

class ChoiceStandIn : public gamesupport::TestScreen {
public:
    int solved = 0;
    void AddRigthNum() {
        ++solved;
        Note("AddRigthNum");
    }
};

// Shows the named screens in its start step, which runs after the screen fit's.
class OpenOnStart : public engine::Component {
public:
    std::vector<std::string> open;
    void Start() override;
};

// Ends the intro as its fade does: hidden and switched off, so that it no longer opens the
// start menu over the game a second after the start.
void EndIntro();

// The stand-ins and the harness's classes; once per program.
void RegisterPlayStandIns();

// Resources, fonts and streaming assets linked from the build's asset folder, its scenes
// copied, and Main.scene.json as described above. openAtStart names PanelNames.
void WritePlayFixture(const fs::path& dir, const std::vector<std::string>& openAtStart = {});

}  // namespace playtest
