// The game program on a play fixture folder (the real scene, stand-ins for screens not built
// yet), for running play scripts by hand:
//   casebook-play --write-fixture DIR [SCREEN...]     writes the folder, opening SCREENs at start
//   casebook-play --headless --assets DIR --script S  runs it
#include <string>
#include <vector>

#include "app/App.h"
#include "play_support/PlayFixture.h"

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--write-fixture") {
        playtest::RegisterPlayStandIns();
        playtest::WritePlayFixture(argv[2], std::vector<std::string>(argv + 3, argv + argc));
        return 0;
    }
    return casebook::RunCasebook(argc, argv, playtest::RegisterPlayStandIns);
}
