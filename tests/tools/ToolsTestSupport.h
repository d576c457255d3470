/*
 * Gives a test its own folder of good content to damage. The constructor copies the fixture, the
 * helpers read and change files in the copy by relative path, and the destructor deletes it. The
 * folder name is built from suite, test and process id, so tests running in parallel stay apart,
 * but one test must not hold two objects at once.
 */
#pragma once
// Fixtures for the content tools' tests: a scratch copy of tests/content/fixtures/good (a
// one-case content folder, both in the assembled layout and with its illustration source) that
// a test may break in one place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <string>

#include <nlohmann/json.hpp>

namespace toolstest {

namespace fs = std::filesystem;

inline const fs::path kGoodFixture = fs::path(CASEBOOK_SOURCE_DIR) / "tests" / "content" / "fixtures" / "good";
inline const std::string kConfig = "Resources/Json/StageNum/StageConfig.json";
inline const std::string kCn = "Resources/Json/Cn/Case1.json";
inline const std::string kEn = "Resources/Json/En/Case1.json";

class ScratchContent {
public:
    ScratchContent() {
        // current_test_info is null outside a running test, so an object has to be made inside a
        // test.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = fs::temp_directory_path() /
               ("casebook-tools-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::copy(kGoodFixture, dir_, fs::copy_options::recursive);
    }
    ~ScratchContent() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    ScratchContent(const ScratchContent&) = delete;
    ScratchContent& operator=(const ScratchContent&) = delete;

    const fs::path& Dir() const { return dir_; }

    std::string Read(const std::string& rel) const {
        std::ifstream in(dir_ / rel, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream out(dir_ / rel, std::ios::binary | std::ios::trunc);
        out << text;
    }
    nlohmann::json Json(const std::string& rel) const { return nlohmann::json::parse(Read(rel)); }
    // A missing member is created. The file is written anew with an indent of two and sorted keys,
    // so its original layout is lost.
    void Set(const std::string& rel, const std::string& pointer, const nlohmann::json& value) const {
        auto doc = Json(rel);
        doc[nlohmann::json::json_pointer(pointer)] = value;
        Write(rel, doc.dump(2));
    }
    void Erase(const std::string& rel, const std::string& pointer) const {
        auto doc = Json(rel);
        const nlohmann::json::json_pointer p(pointer);
        auto& parent = doc[p.parent_pointer()];
        // Arrays are erased by position, so the last part of the pointer is read as a number.
        if (parent.is_array()) parent.erase(std::stoul(p.back()));
        else parent.erase(p.back());
        Write(rel, doc.dump(2));
    }
    void Remove(const std::string& rel) const { fs::remove(dir_ / rel); }

private:
    fs::path dir_;
};

}  // namespace toolstest
