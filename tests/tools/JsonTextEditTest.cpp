/*
 * Pins down that ApplyIntegerEdits works on JSON as text: it swaps or inserts integers and keeps
 * the other bytes, spacing included. Expected results are whole strings, and refusals must come as
 * exceptions whose message starts with the file name passed in.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "answer-image/JsonTextEdit.h"

namespace {

using tools::ApplyIntegerEdits;

TEST(JsonTextEdit, ReplacesValuesInPlaceAndLeavesEveryOtherByteAlone) {
    // The uneven spacing must survive, and 12 growing to 480 must not upset the other edit. The
    // escaped quote and the brace in "t" would end the object early for a search that ignores
    // strings.
    const std::string text =
        "{\n  \"stage\": [ {\"section\": [\n    {\"answer_w\" :  400,\n     \"answer_h\": 12,  \"t\": \"a\\\"}\"}\n  ]} ]\n}\n";
    const std::string edited =
        ApplyIntegerEdits(text, {{"/stage/0/section/0", "answer_w", 480}, {"/stage/0/section/0", "answer_h", 480}}, "x");
    EXPECT_EQ(edited,
              "{\n  \"stage\": [ {\"section\": [\n    {\"answer_w\" :  480,\n     \"answer_h\": 480,  \"t\": \"a\\\"}\"}\n  ]} ]\n}\n");
    // Setting what is already there changes nothing.
    EXPECT_EQ(ApplyIntegerEdits(edited, {{"/stage/0/section/0", "answer_w", 480}}, "x"), edited);
}

TEST(JsonTextEdit, AddsMissingMembersInTheObjectsOwnLayout) {
    struct Case {
        std::string text, expected;
    };
    // In order: a new line with its neighbours' indent, a one-line object whose colons have no
    // space after them, and empty objects, which get a colon and a space.
    const Case cases[] = {
        {"{\n  \"a\": {\n    \"x\": 1,\n    \"y\": \"z\"\n  }\n}",
         "{\n  \"a\": {\n    \"x\": 1,\n    \"y\": \"z\",\n    \"answer_w\": 480\n  }\n}"},
        {"{\"a\": {\"x\":1, \"y\":[2]}}", "{\"a\": {\"x\":1, \"y\":[2], \"answer_w\":480}}"},
        {"{\"a\": {}}", "{\"a\": {\"answer_w\": 480}}"},
        {"{\"a\": { }}", "{\"a\": {\"answer_w\": 480 }}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ApplyIntegerEdits(c.text, {{"/a", "answer_w", 480}}, "x"), c.expected);
    }
}

TEST(JsonTextEdit, RefusesWhatItCannotEditSafely) {
    const auto message = [](const std::string& text, const tools::IntegerEdit& edit) {
        try {
            ApplyIntegerEdits(text, {edit}, "Json/Cn/Case1.json");
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("(edited)");
    };
    EXPECT_EQ(message(R"({"stage": []})", {"/stage/0", "answer_w", 480}), "Json/Cn/Case1.json: /stage/0: no such object");
    EXPECT_EQ(message(R"({"a": {"answer_w": "480"}})", {"/a", "answer_w", 480}),
              "Json/Cn/Case1.json: /a/answer_w: holds \"480\", not a number; left as it is");
    // Just the start is compared, which leaves the parser's own wording free; the ")" stands at
    // column 12.
    EXPECT_EQ(message(R"({"a": [1, 2)", {"/a", "answer_w", 480}).rfind("Json/Cn/Case1.json: line 1, column 12: ", 0), 0u);
}

}  // namespace
