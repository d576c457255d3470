/*
 * Feeds small JSON texts to the mapper and the parser and checks the records, the kept defaults
 * and the exact error messages that come out. Two records, one nested in the other, are bound to
 * their keys by the DescribeJson overloads, and all the mapping tests go through them. Most of
 * those tests use a pair of helpers: one returns the filled record, the other turns a thrown error
 * into its text for a plain string comparison. The collecting test passes options instead, so
 * problems land in a vector. The parse tests call the parser and the file reader directly, because
 * no record is involved there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/json/JsonMapper.h"

namespace {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

// Being in the namespace of Point lets argument-dependent lookup find this overload through
// JsonFields<Point>. Each call binds one key to one member and returns something that can be
// called again, so the pairs chain.
void DescribeJson(engine::JsonFields<Point>& f) { f("x", &Point::x)("y", &Point::y); }

// The initial values are deliberately not zero or empty where a test checks that they survive: a
// count still at 7 or ids still holding 9 was left alone, whereas a reset field would show 0 or an
// empty list.
struct Sample {
    std::int32_t count = 7;
    float scale = 1.5f;
    bool enabled = true;
    std::string name = "keep";
    Point origin{3, 4};
    std::vector<Point> points;
    std::vector<std::int32_t> ids{9};
    std::vector<std::vector<std::string>> grid;
};

void DescribeJson(engine::JsonFields<Sample>& f) {
    f("count", &Sample::count)
     ("scale", &Sample::scale)
     ("enabled", &Sample::enabled)
     ("name", &Sample::name)
     ("origin", &Sample::origin)
     ("points", &Sample::points)
     ("ids", &Sample::ids)
     ("grid", &Sample::grid);
}

Sample Map(const std::string& text) { return engine::MapJsonText<Sample>(text, "Test/Sample"); }

// Success yields "(no error)", so a text that should have been refused fails the comparison with a
// readable difference. Exceptions of other types are not caught and fail the calling test.
std::string MapError(const std::string& text) {
    try {
        Map(text);
    } catch (const engine::JsonError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(JsonMapper, FillsEveryKindOfField) {
    const Sample s = Map(R"({
        "count": -12, "scale": 0.25, "enabled": false, "name": "雨夜 \u00e9",
        "origin": {"x": 1, "y": -2},
        "points": [{"x": 5}, {"y": 6}],
        "ids": [],
        "grid": [["a", "b"], []]
    })");
    EXPECT_EQ(s.count, -12);
    EXPECT_FLOAT_EQ(s.scale, 0.25f);
    EXPECT_FALSE(s.enabled);
    EXPECT_EQ(s.name, "雨夜 é");
    EXPECT_EQ(s.origin.x, 1);
    EXPECT_EQ(s.origin.y, -2);
    // Fatal on purpose: the indexing below would run past the end of a shorter vector.
    ASSERT_EQ(s.points.size(), 2u);
    EXPECT_EQ(s.points[0].x, 5);
    EXPECT_EQ(s.points[0].y, 0);  // absent inside an element: the element's own default
    EXPECT_EQ(s.points[1].y, 6);
    EXPECT_TRUE(s.ids.empty());  // a present array replaces the initial contents
    ASSERT_EQ(s.grid.size(), 2u);
    EXPECT_EQ(s.grid[0], (std::vector<std::string>{"a", "b"}));
}

TEST(JsonMapper, AbsentKeysKeepInitialValuesAndUnknownOrMiscasedKeysAreIgnored) {
    // "Count" and "NAME" differ from the bound keys only in case, which is enough to make them
    // unknown; without the reporting option, unknown keys raise no error.
    const Sample s = Map(R"({"Count": 99, "NAME": "x", "extra": {"deep": [1, 2]}, "origin": {"X": 8}})");
    EXPECT_EQ(s.count, 7);
    EXPECT_FLOAT_EQ(s.scale, 1.5f);
    EXPECT_TRUE(s.enabled);
    EXPECT_EQ(s.name, "keep");
    EXPECT_EQ(s.origin.x, 3);  // the nested record was present but had no matching key
    EXPECT_EQ(s.origin.y, 4);
    EXPECT_EQ(s.ids, std::vector<std::int32_t>{9});
}

TEST(JsonMapper, IntegerFieldsTakeOnlyIntegersInRange) {
    struct Case {
        const char* value;
        std::int32_t expected;  // when no error
        const char* error;      // expected message after "Test/Sample: /count: "
    };
    // The accepted rows end exactly at both limits of the type and the refused ones start one step
    // beyond. The minimum is written as -2147483647 - 1 because 2147483648 does not fit a 32-bit
    // literal. 18446744073709551616 is 2 to the 64th, one more than a 64-bit unsigned integer
    // holds, so its message shows it in floating-point form.
    const Case cases[] = {
        {"2147483647", 2147483647, nullptr},
        {"-2147483648", -2147483647 - 1, nullptr},
        {"12.0", 12, nullptr},  // an integer written as a real
        {"1e2", 100, nullptr},
        {"-0", 0, nullptr},
        {"2147483648", 0, "2147483648 is out of range for an integer (-2147483648 to 2147483647)"},
        {"-2147483649", 0, "-2147483649 is out of range for an integer (-2147483648 to 2147483647)"},
        {"18446744073709551616", 0, "1.8446744073709552e+19 is out of range for an integer (-2147483648 to 2147483647)"},
        {"12.5", 0, "expected an integer, got 12.5"},
        {"\"12\"", 0, "expected an integer, got \"12\""},
        {"true", 0, "expected an integer, got true"},
        {"null", 0, "expected an integer, got null"},
        {"[1]", 0, "expected an integer, got an array"},
        {"{}", 0, "expected an integer, got an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string text = std::string(R"({"count": )") + c.value + "}";
        if (c.error) {
            EXPECT_EQ(MapError(text), std::string("Test/Sample: /count: ") + c.error);
        } else {
            EXPECT_EQ(Map(text).count, c.expected);
        }
    }
}

TEST(JsonMapper, OtherScalarsRejectWrongTypes) {
    EXPECT_EQ(MapError(R"({"scale": "1"})"), "Test/Sample: /scale: expected a number, got \"1\"");
    // 1e39 fits a double but exceeds the largest float, about 3.4e38, so the text parses and the
    // refusal comes from the field.
    EXPECT_EQ(MapError(R"({"scale": 1e39})"), "Test/Sample: /scale: 1e+39 is out of range for a float");
    EXPECT_FLOAT_EQ(Map(R"({"scale": 3})").scale, 3.0f);
    EXPECT_EQ(MapError(R"({"enabled": 1})"), "Test/Sample: /enabled: expected true or false, got 1");
    EXPECT_EQ(MapError(R"({"name": 5})"), "Test/Sample: /name: expected a string, got 5");
    EXPECT_EQ(MapError(R"({"name": null})"), "Test/Sample: /name: expected a string, got null");
    EXPECT_EQ(MapError(R"({"origin": [1, 2]})"), "Test/Sample: /origin: expected an object, got an array");
    EXPECT_EQ(MapError(R"({"points": {"x": 1}})"), "Test/Sample: /points: expected an array, got an object");
    EXPECT_EQ(MapError(R"([])"), "Test/Sample: /: expected an object, got an array");
}

TEST(JsonMapper, ErrorsInsideContainersNameTheirJsonPointer) {
    // Array positions in the pointer count from zero, so the third point is /points/2.
    EXPECT_EQ(MapError(R"({"points": [{"x": 1}, {"x": 2}, {"y": false}]})"),
              "Test/Sample: /points/2/y: expected an integer, got false");
    EXPECT_EQ(MapError(R"({"grid": [[], ["a", 3]]})"), "Test/Sample: /grid/1/1: expected a string, got 3");
    // Long texts are cut, on a character boundary, so one bad field cannot flood a log.
    const std::string error = MapError(R"({"count": "一二三四五六七八九十一二三四五六七八九十"})");
    // Only the first eleven of the twenty characters are checked, which leaves the exact length of
    // the cut open. Each takes three bytes, so a cut inside one would leave broken UTF-8.
    EXPECT_EQ(error.rfind("Test/Sample: /count: expected an integer, got \"一二三四五六七八九十一", 0), 0u) << error;
    EXPECT_EQ(error.substr(error.size() - 4), "...\"");
}

TEST(JsonMapper, CollectingModeReportsEveryProblemAndKeepsTheRest) {
    std::vector<engine::JsonError> problems;
    const Sample s = engine::MapJsonText<Sample>(
        R"({"count": "x", "name": "ok", "points": [{"x": 1.5}, {"x": 2}], "a/b~": 1, "origin": {"z": 0}})",
        "Test/Sample", {.problems = &problems, .reportUnknownKeys = true});
    EXPECT_EQ(s.count, 7);
    EXPECT_EQ(s.name, "ok");
    // An element with a bad field still takes its place in the array, so the later ones keep their
    // indices.
    ASSERT_EQ(s.points.size(), 2u);
    EXPECT_EQ(s.points[1].x, 2);
    std::vector<std::string> messages;
    for (const auto& p : problems) messages.push_back(p.what());
    // The order is that of the bound fields, not of the text: origin comes before points although
    // the text has it last, and the root's own unknown key follows all of them. In a JSON pointer
    // "/" is written ~1 and "~" is written ~0, so a/b~ becomes a~1b~0.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Test/Sample: /count: expected an integer, got \"x\"",
                            "Test/Sample: /origin/z: unknown key, ignored by the game",
                            "Test/Sample: /points/0/x: expected an integer, got 1.5",
                            "Test/Sample: /a~1b~0: unknown key, ignored by the game",
                        }));
    ASSERT_FALSE(problems.empty());
    EXPECT_EQ(problems[0].Source(), "Test/Sample");
    EXPECT_EQ(problems[0].Place(), "/count");

    problems.clear();
    // With a problem list given, a syntax error is also collected and not thrown. The text is ten
    // characters long, so column 11 is the place just past its end.
    engine::MapJsonText<Sample>("{\"count\": ", "Test/Broken", {.problems = &problems});
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].Place(), "line 1, column 11");
}

TEST(JsonParse, SyntaxErrorsNameTheSourceLineAndColumn) {
    struct Case {
        std::string text;
        std::string place;
    };
    // Lines and columns count from 1. In the second row the stray bracket follows two spaces, "b",
    // a colon and a space, hence column 8. The row with the zero byte passes an explicit length,
    // since a plain C string would stop there and leave a valid [1].
    const Case cases[] = {
        {"", "line 1, column 1"},
        {"{\n  \"a\": 1,\n  \"b\": ]\n}", "line 3, column 8"},
        {"{\"名前\": tru}", "line 1, column 11"},  // columns count characters, not bytes (15)
        {"[1e400]", "line 1, column 2"},        // too large for a double
        {std::string("[1]\0[2]", 8), "line 1, column 4"},
        {"[1, 2", "line 1, column 6"},
        {"{} {}", "line 1, column 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            engine::ParseJson(c.text, "Json/Cn/Case9");
            ADD_FAILURE() << "accepted";
        } catch (const engine::JsonError& e) {
            EXPECT_EQ(e.Source(), "Json/Cn/Case9");
            EXPECT_EQ(e.Place(), c.place);
            EXPECT_EQ(std::string(e.what()).rfind("Json/Cn/Case9: " + c.place + ": ", 0), 0u) << e.what();
            // That text is the JSON library's own message prefix, which must not leak into the
            // engine's errors.
            EXPECT_EQ(std::string(e.what()).find("json.exception"), std::string::npos) << e.what();
        }
    }
}

TEST(JsonParse, AcceptsAByteOrderMarkAndRefusesDeepNesting) {
    EXPECT_TRUE(engine::ParseJson("\xEF\xBB\xBF{\"a\": 1}", "bom").is_object());

    // Gives exactly depth arrays inside each other: nested(2) is [[]].
    const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    // The limit is inclusive: this depth still parses and one more is refused.
    EXPECT_NO_THROW(engine::ParseJson(nested(engine::kJsonMaxDepth), "deep"));
    try {
        engine::ParseJson(nested(engine::kJsonMaxDepth + 1), "deeper");
        ADD_FAILURE() << "accepted";
    } catch (const engine::JsonError& e) {
        EXPECT_EQ(std::string(e.what()), "deeper: nested deeper than 512 levels");
    }
}

TEST(JsonParse, FilesThatCannotBeReadNameTheirSource) {
    const auto missing = std::filesystem::temp_directory_path() / "casebook-test-no-such-file.json";
    try {
        engine::ReadJsonFile(missing, "Json/En/Case7");
        ADD_FAILURE() << "read a missing file";
    } catch (const engine::JsonError& e) {
        // The message names the source passed by the caller first, then the path that failed to
        // open.
        EXPECT_EQ(std::string(e.what()), "Json/En/Case7: cannot open " + missing.string());
    }
}

}  // namespace
