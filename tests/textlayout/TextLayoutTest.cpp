/*
 * Checks how a text is split into lines at a width limit, using a made-up width function so that
 * each expected break can be worked out by hand. Most tests feed a text to LayoutLines, pass the
 * resulting byte ranges through ExpectWellFormed, and compare them either as strings (Layout,
 * RunCases) or as raw offsets (RangesOf). Offsets are used where lines are empty or the bytes are
 * not valid text. The later tests cover random input, the language tag, the amount of measuring
 * done and the UTF-8 decoder by itself.
 */
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using engine::LayoutLines;
using engine::TextLine;

constexpr float kNoLimit = std::numeric_limits<float>::infinity();

// ASCII is 10 units, every other code point 20: counted by lead bytes, so continuation
// bytes cost nothing. Exact for well-formed text, which is all the expectations rely on.
float FakeWidth(std::string_view s) {
    float width = 0;
    for (unsigned char b : s) {
        if (b < 0x80) {
            width += 10;
        } else if (b >= 0xC0) {
            // Bytes from 0x80 to 0xBF match neither branch, so a stray \x80 has no width while a
            // bad \xFF counts as 20. The sum goes byte by byte, so the widths of two adjacent
            // slices add up to the width of both together.
            width += 20;
        }
    }
    return width;
}

const engine::MeasureFn kMeasure = FakeWidth;

// The end offset is exclusive. The result points into text, which must outlive it, and substr
// throws when begin lies past the end of the text.
std::string_view Slice(std::string_view text, const TextLine& line) {
    return text.substr(line.begin, line.end - line.begin);
}

// Lines come in order, stay inside the text and carry the width of what they draw.
void ExpectWellFormed(std::string_view text, const std::vector<TextLine>& lines,
                      const engine::MeasureFn& measure = kMeasure) {
    // A failed ASSERT leaves only this helper, not the test that called it, so callers still run
    // on with the same lines.
    ASSERT_FALSE(lines.empty());
    std::size_t previousEnd = 0;
    for (const TextLine& line : lines) {
        ASSERT_LE(line.begin, line.end);
        ASSERT_LE(line.end, text.size());
        // Gaps are allowed and overlaps are not: "a\r\nb" gives 0-1 and 3-4, where the skipped
        // bytes are the line break. This order check and the two before it must come ahead of
        // Slice, which relies on valid offsets.
        ASSERT_GE(line.begin, previousEnd);
        // Measuring the slice again proves that spaces left hanging outside the range are not
        // counted in the width.
        EXPECT_FLOAT_EQ(line.width, measure(Slice(text, line)));
        previousEnd = line.end;
    }
}

// Returns copies of what each line draws, so hung spaces and line breaks are absent from the
// result. An empty language leaves the choice of break rules to the default.
std::vector<std::string> Layout(std::string_view text, float maxWidth, bool wrap = true,
                                std::string_view language = {}) {
    const std::vector<TextLine> lines = LayoutLines(text, maxWidth, wrap, kMeasure, language);
    ExpectWellFormed(text, lines);
    std::vector<std::string> out;
    for (const TextLine& line : lines) {
        out.emplace_back(Slice(text, line));
    }
    return out;
}

using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

// Offsets tell empty lines apart, which strings cannot: "\n\n" gives 0-0, 1-1 and 2-2. The same
// measure goes to the layout and to the check, since widths from one function would not match
// those of another.
Ranges RangesOf(std::string_view text, float maxWidth, bool wrap,
                const engine::MeasureFn& measure = kMeasure) {
    const std::vector<TextLine> lines = LayoutLines(text, maxWidth, wrap, measure);
    ExpectWellFormed(text, lines, measure);
    Ranges out;
    for (const TextLine& line : lines) {
        out.emplace_back(line.begin, line.end);
    }
    return out;
}

// One row of a table test. maxWidth is in FakeWidth units, so 100 holds ten ASCII characters or
// five others.
struct LayoutCase {
    const char* name;
    std::string text;
    float maxWidth;
    std::vector<std::string> lines;
};

void RunCases(const std::vector<LayoutCase>& cases) {
    for (const LayoutCase& c : cases) {
        // The row's name is added to any failure message, because EXPECT_EQ lets the loop carry on
        // with the next row.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Layout(c.text, c.maxWidth), c.lines);
    }
}

// Marks are compared as whole UTF-8 sequences, so characters that share their first bytes, such as
// the ideographic comma and full stop, are not confused. An empty mark would match every string.
bool StartsWithAny(std::string_view s, const std::vector<std::string_view>& marks) {
    for (std::string_view m : marks) {
        if (s.starts_with(m)) return true;
    }
    return false;
}

bool EndsWithAny(std::string_view s, const std::vector<std::string_view>& marks) {
    for (std::string_view m : marks) {
        if (s.ends_with(m)) return true;
    }
    return false;
}

// A closing mark may not start a line, so in "full stop" the tenth ideograph moves down with it
// although it would fit by itself. In "opening bracket" nine ideographs and the bracket fill
// exactly 200, but the bracket may not end a line, so the first line stops at 180.
TEST(TextLayoutCjk, BreaksBetweenIdeographsButKeepsPunctuationWithItsNeighbour) {
    // 200 units hold ten ideographs; the eleventh character always has to move.
    RunCases({
        {"plain", "一二三四五六七八九十百千", 200, {"一二三四五六七八九十", "百千"}},
        {"full stop", "一二三四五六七八九十。", 200, {"一二三四五六七八九", "十。"}},
        {"comma", "一二三四五六七八九十，百", 200, {"一二三四五六七八九", "十，百"}},
        {"enumeration comma", "一二三四五六七八九十、", 200, {"一二三四五六七八九", "十、"}},
        {"exclamation and question", "一二三四五六七八九十！？", 200,
         {"一二三四五六七八九", "十！？"}},
        {"opening bracket", "一二三四五六七八九（十）", 200, {"一二三四五六七八九", "（十）"}},
        {"closing corner bracket", "一二三四五六七八九十」", 200, {"一二三四五六七八九", "十」"}},
        {"ideographic space hangs", "一\u3000二", 20, {"一", "二"}},
    });
}

TEST(TextLayoutCjk, SentenceFitsAtEveryWidthWithoutForbiddenLineEdges) {
    const std::string text =
        "我们在书房里发现了一把钥匙，它藏在「旧书」的后面。管家说：“我什么都不知道！”"
        "可是（根据他的证词）那天晚上他一直在厨房里、没有离开过？";
    const std::vector<std::string_view> closers = {"。", "，", "、", "）", "」", "！", "？", "：", "”"};
    const std::vector<std::string_view> openers = {"（", "「", "“"};
    // Every character here is 20 units wide, so each step makes room for one more, from 3 to 20
    // per line. These values are exact in a float, so 400 is included.
    for (float maxWidth = 60; maxWidth <= 400; maxWidth += 20) {
        SCOPED_TRACE(maxWidth);
        const std::vector<std::string> lines = Layout(text, maxWidth);
        std::string joined;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_LE(FakeWidth(lines[i]), maxWidth) << lines[i];
            // Only edges made by a break are tested: the first line's start and the last line's
            // end belong to the text itself.
            if (i > 0) {
                EXPECT_FALSE(StartsWithAny(lines[i], closers)) << lines[i];
            }
            if (i + 1 < lines.size()) {
                EXPECT_FALSE(EndsWithAny(lines[i], openers)) << lines[i];
            }
            joined += lines[i];
        }
        EXPECT_EQ(joined, text);  // no spaces to hang, so nothing is left out
        // With a single line both edge checks would be skipped, so this makes sure that breaks
        // took place.
        EXPECT_GT(lines.size(), 1u);
    }
}

TEST(TextLayoutLatin, WrapsAtSpacesAndLetsTheSpaceHang) {
    const std::string text = "The key was hidden behind the old clock";
    const std::vector<TextLine> lines = LayoutLines(text, 100, true, kMeasure);
    ExpectWellFormed(text, lines);
    // Fatal, because the checks below index four lines. "The key" is 70 and adding " was" would
    // make 110, hence the first break.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(Slice(text, lines[0]), "The key");
    EXPECT_EQ(lines[0].width, 70);
    EXPECT_EQ(Slice(text, lines[1]), "was hidden");  // exactly 100 fits
    EXPECT_EQ(Slice(text, lines[2]), "behind the");
    EXPECT_EQ(Slice(text, lines[3]), "old clock");
}

TEST(TextLayoutLatin, NoBreakSpaceJoinsTwoWordsAcrossTheLimit) {
    // U+00A0 is 20 units wide here, so "Dr.\u00A0Li" is 70.
    RunCases({
        {"ordinary space", "I met Dr. Li today", 100, {"I met Dr.", "Li today"}},
        {"no-break space", "I met Dr.\u00A0Li today", 100, {"I met", "Dr.\u00A0Li", "today"}},
    });
}

// The hyphen stays on the upper line: "a well-" is 70, while "a well-known" would be 120.
TEST(TextLayoutLatin, HyphenIsABreakOpportunity) {
    RunCases({{"hyphen", "a well-known fact", 80, {"a well-", "known", "fact"}}});
}

// Offsets count bytes, so the line after U+2028 starts at 4 and the one after U+0085 at 3. A break
// at the end of the text opens an empty last line, and an empty text still has one line. In
// "a\r\r\nb" the first \r is a break of its own and the following pair is another.
TEST(TextLayoutBreaks, MandatoryBreaksGiveOneLinePerParagraph) {
    const std::vector<std::pair<std::string, Ranges>> cases = {
        {"", {{0, 0}}},
        {"a\nb", {{0, 1}, {2, 3}}},
        {"a\r\nb", {{0, 1}, {3, 4}}},
        {"a\rb", {{0, 1}, {2, 3}}},
        {"a\n", {{0, 1}, {2, 2}}},
        {"a\r\n", {{0, 1}, {3, 3}}},
        {"\n\n", {{0, 0}, {1, 1}, {2, 2}}},
        {"a\r\r\nb", {{0, 1}, {2, 2}, {4, 5}}},
        {"a\u2028b", {{0, 1}, {4, 5}}},
        {"a\u0085b", {{0, 1}, {3, 4}}},
        {"一\n二", {{0, 3}, {4, 7}}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(RangesOf(text, 1000, true), expected);
        // All the texts are far narrower than 1000, so turning wrapping off must not change the
        // result.
        EXPECT_EQ(RangesOf(text, 1000, false), expected);
    }
}

// The seven-space indent and "answer" make exactly 130 and stay together. With "Hello" the total
// is 120 against a limit of 100, so the line breaks after the indent, which is kept because its 70
// units fit.
TEST(TextLayoutBreaks, SpacesHangAtSoftBreaksButIndentsStay) {
    RunCases({
        {"spaces wider than the rest of the line", "aaaa    bbbb", 60, {"aaaa", "bbbb"}},
        {"word fills the line exactly", "abcde     f", 50, {"abcde", "f"}},
        {"seven-space indent", "       answer text", 130, {"       answer", "text"}},
        {"indent after a line feed", "Q\n       answer text", 130, {"Q", "       answer", "text"}},
        {"indent is not glued to a word that fits alone", "       Hello", 100, {"       ", "Hello"}},
        {"spaces before a line feed are kept when they fit", "ab  \ncd", 100, {"ab  ", "cd"}},
        {"spaces at the end are kept when they fit", "abcd   ", 100, {"abcd   "}},
        {"spaces at the end that do not fit hang", "abcd   ", 50, {"abcd"}},
    });
    // Repeats the first row to check the width and the start offset, which RunCases does not
    // compare.
    const std::string text = "aaaa    bbbb";
    const std::vector<TextLine> lines = LayoutLines(text, 60, true, kMeasure);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, 40);  // the hanging spaces are not counted
    EXPECT_EQ(lines[1].begin, 8u);
}

TEST(TextLayoutEmergency, UnbreakableRunIsCutAtGraphemes) {
    RunCases({
        {"long word", "abcdefghijkl", 50, {"abcde", "fghij", "kl"}},
        {"closing punctuation moves down with a letter", "abcdefghij)", 50,
         {"abcde", "fghi", "j)"}},
        {"opening punctuation moves down", "abcd(efgh", 50, {"abcd", "(efgh"}},
        {"last piece stays open for the next word", "abcdefg hi", 50, {"abcde", "fg hi"}},
        {"run of ellipses with no good cut", "\u2026\u2026\u2026\u2026\u2026\u2026", 50,
         {"\u2026\u2026", "\u2026\u2026", "\u2026\u2026"}},
        {"combining mark stays with its letter", "xe\u0301yz", 20, {"x", "e\u0301", "yz"}},
        {"flags stay in pairs", "\U0001F1E8\U0001F1F3\U0001F1EC\U0001F1E7", 60,
         {"\U0001F1E8\U0001F1F3", "\U0001F1EC\U0001F1E7"}},
        {"emoji modifier stays with its emoji", "a\U0001F44D\U0001F3FDb", 30,
         {"a", "\U0001F44D\U0001F3FD", "b"}},
        {"zero width gives one grapheme a line", "ab\u4E00", 0, {"a", "b", "\u4E00"}},
        {"a grapheme wider than the line still gets one", "\u4E00\u4E01", 15, {"\u4E00", "\u4E01"}},
        {"after the cut the next word wraps normally", "abcdefghij kl mn", 50,
         {"abcde", "fghij", "kl mn"}},
    });
}

TEST(TextLayoutInvalidUtf8, EachBadByteIsOneCodePoint) {
    // At zero width every code point gets a line of its own, which shows how bytes were read;
    // a width per byte gives the stray continuation bytes a size of their own.
    const engine::MeasureFn byBytes = [](std::string_view s) { return 10.0f * s.size(); };
    // Literals such as "\x80" "b" are written in two parts because a hex escape takes in every hex
    // digit after it, and a and b are hex digits.
    const std::vector<std::pair<std::string, Ranges>> cases = {
        {"a\x80" "b", {{0, 1}, {1, 2}, {2, 3}}},
        {"\xE4\xB8", {{0, 1}, {1, 2}}},                    // cut short at the end
        {"\xE4" "a", {{0, 1}, {1, 2}}},                    // the 'a' is not swallowed
        {"\xE4" "ab", {{0, 1}, {1, 2}, {2, 3}}},           // nor are two letters
        {"\xC0\xAF", {{0, 1}, {1, 2}}},                    // overlong '/'
        {"\xED\xA0\x80", {{0, 1}, {1, 2}, {2, 3}}},        // surrogate
        {"\xF4\x90\x80\x80", {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},  // above U+10FFFF
        {"\xFF\xFE", {{0, 1}, {1, 2}}},
        {"\xE4\xB8\xAD\xFF\xE6\x96\x87", {{0, 3}, {3, 4}, {4, 7}}},
        {"a\xEF\xBF\xBF" "b", {{0, 1}, {1, 4}, {4, 5}}},  // valid, though libunibreak reads U+FFFF as end of text
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_EQ(RangesOf(text, 0, true, byBytes), expected);
        // Without wrapping or a limit, bad bytes and U+FFFF must neither end the line nor be left
        // out.
        EXPECT_EQ(RangesOf(text, kNoLimit, false, byBytes), Ranges({{0, text.size()}}));
    }
}

TEST(TextLayoutInvalidUtf8, RandomBytesNeverLoseText) {
    // Broken sequences are mixed in on purpose, and neighbours can combine: "\xE4\xB8" followed by
    // "\x80" forms a valid ideograph. Of the mandatory breaks only \r and \n occur, so the gap
    // check below needs no others.
    const std::vector<std::string> pieces = {
        "a", "Zq", " ", "  ", "\n", "\r", "\r\n", "\u4E00", "\u3002", "\uFF08", "\u00A0", "\u0301",
        "\u2026", "-", ")", "\x80", "\xFF", "\xC0", "\xE4\xB8", "\xF0\x9F", "\xEF\xBF\xBF", "\u200D",
        "\U0001F1E8", "\U0001F3FD", "\u3000", "\t"};
    const std::vector<float> widths = {0, 15, 35, 100, kNoLimit};
    // The standard fixes this generator's output for a given seed, and plain remainders avoid the
    // library distributions, whose results may differ between implementations. A failing round can
    // therefore be repeated.
    std::mt19937 random(20240611);
    for (int round = 0; round < 1500; ++round) {
        std::string text;
        const int count = static_cast<int>(random() % 40);
        for (int i = 0; i < count; ++i) {
            text += pieces[random() % pieces.size()];
        }
        const float maxWidth = widths[random() % widths.size()];
        const bool wrap = random() % 4 != 0;
        SCOPED_TRACE(testing::PrintToString(text));
        const std::vector<TextLine> lines = LayoutLines(text, maxWidth, wrap, kMeasure);
        ExpectWellFormed(text, lines);
        // Whatever falls between two lines is a space that hung or a line feed.
        std::size_t covered = 0;
        for (const TextLine& line : lines) {
            for (std::size_t i = covered; i < line.begin; ++i) {
                const char c = text[i];
                // The gap is walked byte by byte, and U+3000 takes three bytes, so the position
                // may be its first, second or third one; each compare tests one of these.
                const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\r' ||
                                   text.compare(i, 3, "\u3000") == 0 ||
                                   (i >= 1 && text.compare(i - 1, 3, "\u3000") == 0) ||
                                   (i >= 2 && text.compare(i - 2, 3, "\u3000") == 0);
                ASSERT_TRUE(space) << "byte " << i << " dropped";
            }
            covered = line.end;
        }
    }
}

// The first line is 130 units wide against a limit of 30, which shows that the limit has no effect
// when wrapping is off.
TEST(TextLayoutNoWrap, BreaksOnlyAtLineFeeds) {
    const std::string text = "one two three\nfour ";
    const std::vector<TextLine> lines = LayoutLines(text, 30, false, kMeasure);
    ExpectWellFormed(text, lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(Slice(text, lines[0]), "one two three");
    EXPECT_EQ(lines[0].width, 130);
    EXPECT_EQ(Slice(text, lines[1]), "four ");  // nothing hangs without a soft break
}

TEST(TextLayoutLanguage, TagDecidesWhetherAnApostropheMayEndALine) {
    // With the Chinese tailoring U+2019 is closing punctuation, after which a break is allowed.
    const std::string text = "xx it\u2019s";
    // Up to and including the apostrophe the text is exactly 70, and the "s" would make 80. A
    // break after the apostrophe is thus the latest that fits; without it the whole word moves
    // down.
    EXPECT_EQ(Layout(text, 70, true, "zh"), (std::vector<std::string>{"xx it\u2019", "s"}));
    EXPECT_EQ(Layout(text, 70, true, "en"), (std::vector<std::string>{"xx", "it\u2019s"}));
    EXPECT_EQ(Layout(text, 70, true), (std::vector<std::string>{"xx", "it\u2019s"}));
    EXPECT_EQ(engine::GuessLayoutLanguage("The clue"), "en");
    EXPECT_EQ(engine::GuessLayoutLanguage("The clue 线索"), "zh");
    // A fullwidth exclamation mark is enough to select Chinese, with no ideograph present.
    EXPECT_EQ(engine::GuessLayoutLanguage("\uFF01"), "zh");
}

TEST(TextLayoutCost, MeasuresEachPartOfTheTextAFewTimesOnly) {
    // The indent, the mixed sentences and a final word wider than 200 units take the layout
    // through hanging spaces, ordinary breaks and forced cuts in one run.
    std::string text = "       ";
    for (int i = 0; i < 12; ++i) {
        text += "我们在书房里发现了一把钥匙，它藏在旧书的后面。The butler said he never left the "
                "kitchen that night. ";
    }
    text += "Averyveryveryveryverylongwordwithoutanyspaceinit.";
    std::size_t measuredBytes = 0;
    // Counts bytes rather than calls, because measuring a growing line from its start each time
    // would take few calls but many bytes. The lines are not passed to ExpectWellFormed with this
    // function, as its own measuring would be added to the total.
    const engine::MeasureFn counting = [&](std::string_view s) {
        measuredBytes += s.size();
        return FakeWidth(s);
    };
    const std::vector<TextLine> lines = LayoutLines(text, 200, true, counting);
    ASSERT_GT(lines.size(), 20u);
    // Segments (content, then with its spaces), forced-cut graphemes and finished lines.
    EXPECT_LE(measuredBytes, 4 * text.size());
}

TEST(TextLayoutDecode, ReadsWellFormedSequencesAndReplacesBadBytes) {
    const std::vector<std::pair<std::string, std::vector<char32_t>>> cases = {
        {"A\u00E9\u4E2D\U0001F600", {U'A', U'\u00E9', U'\u4E2D', U'\U0001F600'}},
        {"\xC3", {U'\uFFFD'}},
        {"\xE4" "ab", {U'\uFFFD', U'a', U'b'}},
        {"\xE0\x80\x80", {U'\uFFFD', U'\uFFFD', U'\uFFFD'}},
        {"\xF0\x9F\x98", {U'\uFFFD', U'\uFFFD', U'\uFFFD'}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        std::vector<char32_t> decoded;
        // The loop has no step of its own: DecodeUtf8 moves pos forward, and must do so by at
        // least one byte even on bad input or the loop would not end. A sequence cut short gives
        // one U+FFFD per byte, so "\xF0\x9F\x98" yields three.
        for (std::size_t pos = 0; pos < text.size();) {
            decoded.push_back(engine::DecodeUtf8(text, pos));
        }
        EXPECT_EQ(decoded, expected);
    }
}

}  // namespace
