#include "platform/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include <linebreak.h>
#include <wordbreak.h>

namespace engine {

namespace {

constexpr utf32_t kZeroWidthJoiner = 0x200D;
// An ideograph is the neutral neighbour for asking libunibreak whether a character may
// start or end a line: ID breaks on both sides of everything that does not forbid it.
constexpr utf32_t kIdeograph = 0x4E00;

void InitLibraryOnce() {
    static const bool ready = [] {
        init_linebreak();
        init_wordbreak();
        return true;
    }();
    (void)ready;
}

bool IsLineFeed(utf32_t c) {
    return c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x85 || c == 0x2028 ||
           c == 0x2029;
}

// Breakable spaces: these hang at a soft break. U+00A0, U+2007 and U+202F do not break, so
// they never end up there.
bool IsHangingSpace(utf32_t c) {
    return c == 0x20 || c == 0x09 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A && c != 0x2007) ||
           c == 0x205F || c == 0x3000;
}

bool IsCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// libunibreak ships no grapheme tables, but its word-break data has UAX #29's Extend and
// Format classes, and those are what glue a mark to its base: nothing else is kept from
// breaking after "!". Emoji modifiers are newer than the library's tables.
bool ExtendsCluster(utf32_t c) {
    const bool ideograph = (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) ||
                           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x20000 && c <= 0x3FFFF);
    // U+FFFF would end the library's scan early (see ForLineBreaking).
    if (c < 0x80 || ideograph || c == 0xFFFF) {
        return false;
    }
    if (c >= 0x1F3FB && c <= 0x1F3FF) {
        return true;
    }
    utf32_t pair[2] = {'!', c};
    char brks[2] = {};
    set_wordbreaks_utf32(pair, 2, "en", brks);
    return brks[0] == WORDBREAK_NOBREAK;
}

bool IsRegionalIndicator(utf32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

// What libunibreak's line breaking is given in place of c. It takes U+FFFF for its end of
// text marker and fails an assertion on regional indicators; a flag breaks like the emoji
// (ideograph class) it is, and the grapheme pass keeps each pair together.
utf32_t ForLineBreaking(utf32_t c) {
    if (c == 0xFFFF) {
        return kReplacementCharacter;
    }
    return IsRegionalIndicator(c) ? kIdeograph : c;
}

enum class Jamo { None, L, V, T, LV, LVT };

Jamo HangulKind(utf32_t c) {
    if ((c >= 0x1100 && c <= 0x115F) || (c >= 0xA960 && c <= 0xA97C)) return Jamo::L;
    if ((c >= 0x1160 && c <= 0x11A7) || (c >= 0xD7B0 && c <= 0xD7C6)) return Jamo::V;
    if ((c >= 0x11A8 && c <= 0x11FF) || (c >= 0xD7CB && c <= 0xD7FB)) return Jamo::T;
    if (c >= 0xAC00 && c <= 0xD7A3) return (c - 0xAC00) % 28 == 0 ? Jamo::LV : Jamo::LVT;
    return Jamo::None;
}

bool JoinsHangul(utf32_t prev, utf32_t cur) {
    const Jamo a = HangulKind(prev);
    const Jamo b = HangulKind(cur);
    switch (a) {
        case Jamo::L: return b == Jamo::L || b == Jamo::V || b == Jamo::LV || b == Jamo::LVT;
        case Jamo::LV:
        case Jamo::V: return b == Jamo::V || b == Jamo::T;
        case Jamo::LVT:
        case Jamo::T: return b == Jamo::T;
        case Jamo::None: return false;
    }
    return false;
}

// Whether c continues the grapheme that prev belongs to. regionalRun counts the regional
// indicators right before c: flags are pairs of them.
bool JoinsPrevious(utf32_t prev, utf32_t c, std::size_t regionalRun) {
    return ExtendsCluster(c) || (prev == kZeroWidthJoiner && c >= 0x80) || JoinsHangul(prev, c) ||
           (IsRegionalIndicator(c) && regionalRun % 2 == 1);
}

class Layouter {
public:
    Layouter(std::string_view text, float maxWidth, bool wrap, const MeasureFn& measure,
             std::string_view language)
        : text_(text),
          maxWidth_(std::isnan(maxWidth) ? std::numeric_limits<float>::infinity() : maxWidth),
          wrap_(wrap),
          measure_(measure),
          language_(language.empty() ? GuessLayoutLanguage(text) : language) {
        // Rounding in the caller's measuring must not push a line that fits exactly over.
        tolerance_ = std::isfinite(maxWidth_) ? std::max(1.0f, std::fabs(maxWidth_)) * 1e-5f : 0.0f;
    }

    std::vector<TextLine> Run() {
        Decode();
        const std::size_t n = cps_.size();
        if (n == 0) {
            return {TextLine{}};
        }
        InitLibraryOnce();
        brks_.assign(n, LINEBREAK_NOBREAK);
        library_.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            library_[i] = ForLineBreaking(cps_[i]);
        }
        set_linebreaks_utf32(library_.data(), n, language_.c_str(), brks_.data());
        // The library's tables predate emoji modifiers and ZWJ sequences; a line never
        // splits a grapheme.
        joinsPrevious_.assign(n, false);
        std::size_t regionalRun = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0 && JoinsPrevious(cps_[i - 1], cps_[i], regionalRun)) {
                joinsPrevious_[i] = true;
                if (brks_[i - 1] == LINEBREAK_ALLOWBREAK) {
                    brks_[i - 1] = LINEBREAK_NOBREAK;
                }
            }
            regionalRun = IsRegionalIndicator(cps_[i]) ? regionalRun + 1 : 0;
        }

        std::size_t paragraphBegin = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (brks_[i] != LINEBREAK_MUSTBREAK && i + 1 < n) {
                continue;
            }
            std::size_t paragraphEnd = i + 1;
            if (IsLineFeed(cps_[i])) {
                --paragraphEnd;
                if (cps_[i] == 0x0A && paragraphEnd > paragraphBegin && cps_[i - 1] == 0x0D) {
                    --paragraphEnd;
                }
            }
            LayParagraph(paragraphBegin, paragraphEnd);
            paragraphBegin = i + 1;
        }
        if (IsLineFeed(cps_[n - 1])) {
            lines_.push_back(TextLine{text_.size(), text_.size(), 0.0f});
        }
        return std::move(lines_);
    }

private:
    void Decode() {
        cps_.reserve(text_.size());
        offsets_.reserve(text_.size() + 1);
        std::size_t pos = 0;
        while (pos < text_.size()) {
            offsets_.push_back(pos);
            cps_.push_back(static_cast<utf32_t>(DecodeUtf8(text_, pos)));
        }
        offsets_.push_back(text_.size());
    }

    bool Fits(float width) const { return width <= maxWidth_ + tolerance_; }

    float Width(std::size_t begin, std::size_t end) const {
        if (begin >= end) {
            return 0.0f;
        }
        return measure_(text_.substr(offsets_[begin], offsets_[end] - offsets_[begin]));
    }

    void Emit(std::size_t begin, std::size_t end) {
        lines_.push_back(TextLine{offsets_[begin], offsets_[end], Width(begin, end)});
    }

    void OpenLine(std::size_t begin) {
        lineBegin_ = contentEnd_ = begin;
        fullWidth_ = 0.0f;
        lineEmpty_ = true;
    }

    void LayParagraph(std::size_t begin, std::size_t end) {
        if (!wrap_) {
            Emit(begin, end);
            return;
        }
        OpenLine(begin);
        std::size_t segmentBegin = begin;
        for (std::size_t k = begin + 1; k <= end; ++k) {
            if (k == end || brks_[k - 1] == LINEBREAK_ALLOWBREAK) {
                AddSegment(segmentBegin, k, segmentBegin == begin);
                segmentBegin = k;
            }
        }
        // Spaces before a line feed are the writer's; they stay while they fit.
        Emit(lineBegin_, Fits(fullWidth_) ? end : contentEnd_);
    }

    // One stretch between two break opportunities: content, then the spaces that would hang.
    void AddSegment(std::size_t begin, std::size_t end, bool paragraphStart) {
        std::size_t contentEnd = end;
        while (contentEnd > begin && IsHangingSpace(cps_[contentEnd - 1])) {
            --contentEnd;
        }
        if (contentEnd == begin && paragraphStart) {
            contentEnd = end;  // an indent is drawn, not hung
        }
        const float contentWidth = Width(begin, contentEnd);
        const float fullWidth = contentEnd == end ? contentWidth : Width(begin, end);

        if (!lineEmpty_) {
            if (Fits(fullWidth_ + contentWidth)) {
                Append(begin, contentEnd, fullWidth);
                return;
            }
            Emit(lineBegin_, contentEnd_);
            OpenLine(begin);
        }
        if (Fits(contentWidth)) {
            Append(begin, contentEnd, fullWidth);
            return;
        }
        BreakRun(begin, contentEnd, fullWidth - contentWidth);
    }

    void Append(std::size_t begin, std::size_t contentEnd, float fullWidth) {
        if (contentEnd > begin) {
            contentEnd_ = contentEnd;
        }
        fullWidth_ += fullWidth;
        lineEmpty_ = false;
    }

    // A run too wide for a line of its own, on an empty line: cut it at grapheme boundaries.
    // The last piece stays open so that what follows can join it.
    void BreakRun(std::size_t begin, std::size_t end, float spaceWidth) {
        std::vector<std::size_t> starts;
        for (std::size_t i = begin; i < end; ++i) {
            if (i == begin || !joinsPrevious_[i]) {
                starts.push_back(i);
            }
        }
        const std::size_t count = starts.size();
        starts.push_back(end);
        std::vector<float> widths(count);
        for (std::size_t c = 0; c < count; ++c) {
            widths[c] = Width(starts[c], starts[c + 1]);
        }

        std::size_t first = 0;
        for (;;) {
            float width = widths[first];
            std::size_t next = first + 1;
            while (next < count && Fits(width + widths[next])) {
                width += widths[next];
                ++next;
            }
            if (next == count) {
                lineBegin_ = starts[first];
                contentEnd_ = end;
                fullWidth_ = width + spaceWidth;
                lineEmpty_ = false;
                return;
            }
            std::size_t cut = next;
            while (cut > first + 1 && !GoodCut(starts[cut - 1], starts[cut])) {
                --cut;
            }
            if (!GoodCut(starts[cut - 1], starts[cut])) {
                cut = next;
            }
            Emit(starts[first], starts[cut]);
            first = cut;
        }
    }

    // Even a forced cut keeps closing punctuation off the start of a line and opening
    // punctuation off its end, as long as another cut on the line allows it.
    bool GoodCut(std::size_t lastClusterStart, std::size_t cut) const {
        const char* lang = language_.c_str();
        const utf32_t after = library_[cut];
        const utf32_t before = library_[lastClusterStart];
        const bool noStart = !IsHangingSpace(after) &&
                             is_line_breakable(kIdeograph, after, lang) == LINEBREAK_NOBREAK;
        const bool noEnd = !IsHangingSpace(before) &&
                           is_line_breakable(before, kIdeograph, lang) == LINEBREAK_NOBREAK;
        return !noStart && !noEnd;
    }

    std::string_view text_;
    float maxWidth_;
    float tolerance_ = 0.0f;
    bool wrap_;
    const MeasureFn& measure_;
    std::string language_;

    std::vector<utf32_t> cps_;
    std::vector<utf32_t> library_;  // cps_ as libunibreak can take them
    std::vector<std::size_t> offsets_;  // byte offset of each code point, then text size
    std::vector<char> brks_;
    std::vector<bool> joinsPrevious_;  // no grapheme boundary before this code point
    std::vector<TextLine> lines_;

    // The line being filled: it starts at lineBegin_, is drawn up to contentEnd_ if a soft
    // break follows, and is fullWidth_ wide with its trailing spaces.
    std::size_t lineBegin_ = 0;
    std::size_t contentEnd_ = 0;
    float fullWidth_ = 0.0f;
    bool lineEmpty_ = true;
};

}  // namespace

char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t length = 0;
    char32_t c = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++pos;
        return kReplacementCharacter;
    }
    if (text.size() - pos < length) {
        ++pos;
        return kReplacementCharacter;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacementCharacter;
        }
        c = (c << 6) | (b & 0x3F);
    }
    const bool overlong = (length == 3 && c < 0x800) || (length == 4 && c < 0x10000);
    if (overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacementCharacter;
    }
    pos += length;
    return c;
}

std::string_view GuessLayoutLanguage(std::string_view utf8) {
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        if (IsCjk(DecodeUtf8(utf8, pos))) {
            return "zh";
        }
    }
    return "en";
}

std::vector<TextLine> LayoutLines(std::string_view utf8, float maxWidth, bool wrap,
                                  const MeasureFn& measure, std::string_view language) {
    return Layouter(utf8, maxWidth, wrap, measure, language).Run();
}

}  // namespace engine
