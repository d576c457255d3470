// Every file of the public JSON parsing suite, read as a scene file and as a template: the
// loader must answer each with a scene or a LoadError naming the file, never crash or hang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/Runtime.h"
#include "platform/ui/EngineComponents.h"
#include "platform/assets/LoadError.h"

namespace fs = std::filesystem;

namespace {

fs::path SuiteDir() { return fs::path(CASEBOOK_SOURCE_DIR) / ".." / "shared" / "testdata" / "json-test-suite" / "test_parsing"; }

class SceneJsonSuite : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterEngineComponents();
        dir_ = fs::temp_directory_path() / ("casebook-json-suite-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "Scenes");
        fs::create_directories(dir_ / "Resources" / "Prefab");
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(SceneJsonSuite, EveryFileIsLoadedOrRejectedWithItsName) {
    // The corpus comes with the repository's shared folder; without it this test proves nothing.
    ASSERT_TRUE(fs::is_directory(SuiteDir())) << "no JSON test suite at " << SuiteDir();
    int files = 0, rejected = 0;
    for (const auto& entry : fs::directory_iterator(SuiteDir())) {
        const std::string name = entry.path().filename().string();
        if (entry.path().extension() != ".json") continue;
        ++files;
        fs::copy_file(entry.path(), dir_ / "Scenes" / "Suite.scene.json", fs::copy_options::overwrite_existing);
        fs::copy_file(entry.path(), dir_ / "Resources" / "Prefab" / "Suite.json", fs::copy_options::overwrite_existing);
        engine::Runtime rt(dir_);
        try {
            rt.LoadSceneNow("Suite");
            // Only an object with a list of objects is a scene; nothing in the suite is one.
            ADD_FAILURE() << name << " was taken as a scene";
        } catch (const engine::LoadError& e) {
            ++rejected;
            EXPECT_NE(std::string(e.what()).find("Suite.scene.json"), std::string::npos) << name << ": " << e.what();
        }
        try {
            auto t = rt.GetResources().LoadTemplate("Prefab/Suite");
            if (t) rt.Instantiate(*t, nullptr);  // an object without a name is refused too
        } catch (const engine::LoadError& e) {
            EXPECT_NE(std::string(e.what()).find("Prefab/Suite"), std::string::npos) << name << ": " << e.what();
        }
        rt.Frame(1.f / 60);
    }
    EXPECT_GT(files, 300);
    EXPECT_EQ(rejected, files);
}

}  // namespace
