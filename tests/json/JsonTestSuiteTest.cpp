// The public JSONTestSuite parsing cases: y_ files must parse, n_ files must be refused with a
// message naming the file, and no file at all (i_ included) may crash or hang the parser or
// the mapper.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/json/JsonMapper.h"

namespace {

namespace fs = std::filesystem;

// The record contains a list of its own type, so nested documents can drive the mapper through
// several levels. std::vector allows the incomplete element type here.
struct Doc {
    std::int32_t id = 0;
    std::string name;
    std::vector<Doc> children;
    std::vector<float> values;
    bool flag = false;
};

void DescribeJson(engine::JsonFields<Doc>& f) {
    f("id", &Doc::id)("name", &Doc::name)("children", &Doc::children)("values", &Doc::values)("flag", &Doc::flag);
}

// The error code keeps a missing directory from throwing: the list just stays empty, which the
// callers assert against so that a test cannot pass without any files. An empty prefix matches
// every name. Sorting gives a stable order, since directory iteration promises none.
std::vector<fs::path> SuiteFiles(const std::string& prefix) {
    const fs::path dir = fs::path(CASEBOOK_SOURCE_DIR) / ".." / "shared" / "testdata" / "json-test-suite" / "test_parsing";
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(JsonTestSuite, AcceptsEveryValidDocument) {
    const auto files = SuiteFiles("y_");
    ASSERT_FALSE(files.empty()) << "JSONTestSuite not found beside the work tree (shared/testdata)";
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        try {
            // The parsed value is dropped; only the absence of an error counts.
            engine::ReadJsonFile(file, name);
        } catch (const engine::JsonError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(JsonTestSuite, RefusesEveryInvalidDocumentNamingIt) {
    const auto files = SuiteFiles("n_");
    ASSERT_FALSE(files.empty()) << "JSONTestSuite not found beside the work tree (shared/testdata)";
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        try {
            engine::ReadJsonFile(file, name);
            ADD_FAILURE() << name << " was accepted";
        } catch (const engine::JsonError& e) {
            // rfind with start 0 can match only at the beginning, which makes this a prefix check.
            EXPECT_EQ(std::string(e.what()).rfind(name + ": ", 0), 0u) << e.what();
        }
    }
}

TEST(JsonTestSuite, MappingAnyDocumentEndsInARecordOrAMessage) {
    const auto files = SuiteFiles("");
    ASSERT_FALSE(files.empty()) << "JSONTestSuite not found beside the work tree (shared/testdata)";
    for (const auto& file : files) {
        const std::string name = file.filename().string();
        // Read outside the try block, so a file that cannot be read fails the test and does not
        // pass as a refused document.
        const std::string text = engine::ReadJsonText(file, name);
        try {
            engine::MapJsonText<Doc>(text, name);
        } catch (const engine::JsonError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(name + ": ", 0), 0u) << e.what();
        }
        std::vector<engine::JsonError> problems;
        // The same text again in collecting mode, with no try around it: an exception here, even
        // for broken syntax, fails the test.
        engine::MapJsonText<Doc>(text, name, {.problems = &problems, .reportUnknownKeys = true});
        for (const auto& p : problems) EXPECT_EQ(p.Source(), name);
    }
}

}  // namespace
