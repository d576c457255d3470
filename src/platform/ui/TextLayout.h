#pragma once
// Line layout for the Text widget. The widget measures glyphs with its own font; this code
// only decides where lines start and end, so it is pure and cheap to test.
//
// Break opportunities are those of UAX #14 as computed by libunibreak: between CJK
// ideographs, after spaces and hyphens in Latin text, never before closing punctuation
// (。，、）」！？) or after opening punctuation (（「), never at U+00A0.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextLine {
    std::size_t begin = 0;  // byte offsets into the source text: [begin, end) is drawn
    std::size_t end = 0;    // (trailing spaces at a soft break and the line feed excluded)
    float width = 0;        // measured width of [begin, end)
};

// Width of a UTF-8 run at the label's font and size.
using MeasureFn = std::function<float(std::string_view utf8)>;

// Splits text into lines no wider than maxWidth where possible. wrap=false only breaks at
// line feeds (LF, CR LF, CR, and the other mandatory breaks: VT, FF, NEL, U+2028, U+2029).
//
// - A text ending in a line feed ends with an empty line; an empty text gives one empty line.
// - Spaces before a soft break hang: outside [begin, end) and not counted toward the fit.
//   Spaces before a line feed or the end of the text are kept when they still fit.
// - Leading spaces of a paragraph (indents) are kept and never split from the text they
//   indent unless they alone are too wide.
// - A run with no break opportunity that is wider than maxWidth on a line of its own is cut
//   at grapheme boundaries, avoiding a cut that would start a line with closing punctuation
//   or end one with opening punctuation. Every line holds at least one grapheme, so a
//   maxWidth of zero or less puts one grapheme on each line; NaN means no limit.
// - Bytes that are not well-formed UTF-8 count as one U+FFFD each; nothing is dropped.
//
// The fit is decided from the widths of whole break-opportunity segments (each measured once;
// kerning across an opportunity is ignored), and each line's width is measured once at the
// end, so the measuring work grows linearly with the text.
//
// language is a BCP 47 tag for libunibreak's tailoring; it matters for quotes and ambiguous
// symbols (with "zh", U+2019 is closing punctuation and may be followed by a break, which
// would split "don’t"). Empty picks "zh" if the text holds any CJK character, else "en".
std::vector<TextLine> LayoutLines(std::string_view utf8, float maxWidth, bool wrap,
                                  const MeasureFn& measure, std::string_view language = {});

inline constexpr char32_t kReplacementCharacter = U'\uFFFD';

// Decodes the code point that starts at pos and moves pos past it. A byte that does not
// start a well-formed sequence (stray continuation, overlong form, surrogate, above
// U+10FFFF, cut short) yields U+FFFD and consumes only itself, so decoding always advances
// and every byte belongs to exactly one code point. pos must be below text.size().
char32_t DecodeUtf8(std::string_view text, std::size_t& pos);

// The tag LayoutLines uses when none is given: "zh" if the text holds a CJK ideograph, kana,
// hangul, CJK punctuation or a fullwidth form, else "en".
std::string_view GuessLayoutLanguage(std::string_view utf8);

}  // namespace engine
