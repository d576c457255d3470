/*
 * Turns JSON text into a parsed tree and fills single values from it, reporting problems as a
 * JsonError made of source, place and detail. Text passes through ParseJson, which turns the
 * parser's exceptions into line and column places; the tree then reaches the ReadJsonValue
 * overloads, which the header's templates call field by field. One JsonReader follows a mapping
 * run: Push and Pop must stay paired, or later messages name the wrong place. Fail either throws
 * or records the problem and returns, so an overload must leave its output untouched and return
 * straight after it.
 */
#include "platform/json/JsonMapper.h"

#include <cfloat>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

namespace {

// An empty place drops out with its separator: "a.json", "", "bad" gives "a.json: bad", while the
// place "/x" gives "a.json: /x: bad".
std::string JoinMessage(const std::string& source, const std::string& place, const std::string& detail) {
    std::string s = source;
    if (!place.empty()) s += ": " + place;
    s += ": " + detail;
    return s;
}

// Messages end up in logs and terminals; bytes that are not UTF-8 are shown as \xNN.
std::string PrintableUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t len = 0;
        // The lead byte gives the length. C0 and C1 could only begin overlong forms and bytes
        // above F4 lie past U+10FFFF, so they keep length 0 and get escaped.
        if (c < 0x80) len = 1;
        else if ((c & 0xE0) == 0xC0 && c >= 0xC2) len = 2;
        else if ((c & 0xF0) == 0xE0) len = 3;
        else if ((c & 0xF8) == 0xF0 && c <= 0xF4) len = 4;
        // The bounds test comes before the loop that reads text[i + k]; a character cut off by the
        // end of the text is escaped byte by byte.
        bool ok = len > 0 && i + len <= text.size();
        for (std::size_t k = 1; ok && k < len; ++k) ok = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (ok && len == 1 && c < 0x20) ok = false;  // control characters as \xNN too
        if (ok) {
            out.append(text.substr(i, len));
            i += len;
        } else {
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            // Only the bad byte is passed over, so a valid character right behind it is still read
            // whole.
            ++i;
        }
    }
    return out;
}

// Line and column (in characters) of a 1-based byte position, as an editor shows them.
std::string LineColumn(std::string_view text, std::size_t bytePos) {
    const std::size_t end = std::min(bytePos == 0 ? 0 : bytePos - 1, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < end; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++line;
            column = 1;
        } else if ((c & 0xC0) != 0x80) {
            // Continuation bytes (10xxxxxx) are not counted, so a two-byte character moves the
            // column by one.
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// nlohmann's message carries its own prefix and byte-based position; keep only the reason.
std::string ParseReason(const std::string& what) {
    std::string reason = what;
    const auto col = reason.find("column ");
    if (col != std::string::npos) {
        const auto colon = reason.find(": ", col);
        if (colon != std::string::npos) reason = reason.substr(colon + 2);
    } else if (const auto bracket = reason.find("] "); bracket != std::string::npos) {
        reason = reason.substr(bracket + 2);
    }
    return PrintableUtf8(reason);
}

// Thrown out of the parser's callback; being unrelated to nlohmann's exceptions, it can be told
// apart from them in ParseJson.
struct TooDeep {};

// Escapes a key for a JSON pointer, so that a slash in it is not taken for another level: "a/b~c"
// becomes "a~1b~0c". Going character by character keeps the new tildes from being escaped again.
std::string EscapePointerSegment(std::string_view key) {
    std::string s;
    s.reserve(key.size());
    for (const char c : key) {
        if (c == '~') s += "~0";
        else if (c == '/') s += "~1";
        else s += c;
    }
    return s;
}

}  // namespace

// The base class is initialised first, so the message is joined while the three strings are still
// intact; they are moved from only afterwards.
JsonError::JsonError(std::string source, std::string place, std::string detail)
    : std::runtime_error(JoinMessage(source, place, detail)),
      source_(std::move(source)),
      place_(std::move(place)),
      detail_(std::move(detail)) {}

nlohmann::json ParseJson(std::string_view text, const std::string& source) {
    // With a limit of 512, the 512th nested container sees 511 open ones and passes; the 513th
    // sees 512 and stops the parse.
    const nlohmann::json::parser_callback_t limitDepth = [](int depth, nlohmann::json::parse_event_t event,
                                                            nlohmann::json&) {
        // depth counts the containers already open around this one
        if (depth >= kJsonMaxDepth &&
            (event == nlohmann::json::parse_event_t::object_start || event == nlohmann::json::parse_event_t::array_start))
            throw TooDeep{};
        // True keeps the element; false would silently drop it from the tree.
        return true;
    };
    // The parser takes a NUL byte for the end of the text and would accept "1\0garbage".
    if (const auto nul = text.find('\0'); nul != std::string_view::npos)
        throw JsonError(source, LineColumn(text, nul + 1), "NUL byte in the text");
    // The specific nlohmann types must be caught before their base class exception, which would
    // otherwise take them and lose the place.
    try {
        return nlohmann::json::parse(text.begin(), text.end(), limitDepth);
    } catch (const nlohmann::json::parse_error& e) {
        throw JsonError(source, LineColumn(text, e.byte), ParseReason(e.what()));
    } catch (const TooDeep&) {
        throw JsonError(source, "", "nested deeper than " + std::to_string(kJsonMaxDepth) + " levels");
    } catch (const nlohmann::json::out_of_range& e) {
        // A number too large for a double ("1e400"); the message quotes it but gives no place.
        const std::string what = e.what();
        std::string place;
        if (const auto open = what.find('\''), close = what.rfind('\'');
            open != std::string::npos && close > open + 1) {
            if (const auto at = text.find(std::string_view(what).substr(open + 1, close - open - 1));
                at != std::string_view::npos)
                place = LineColumn(text, at + 1);
        }
        throw JsonError(source, place, ParseReason(what));
    } catch (const nlohmann::json::exception& e) {
        throw JsonError(source, "", ParseReason(e.what()));
    }
}

// Binary mode keeps the bytes unchanged, so the parser's positions fit the file. An empty file is
// not a read error here: it comes back as an empty string, which ParseJson then refuses.
std::string ReadJsonText(const std::filesystem::path& file, const std::string& source) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw JsonError(source, "", "cannot open " + file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) throw JsonError(source, "", "cannot read " + file.string());
    return std::move(bytes).str();
}

nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& source) {
    return ParseJson(ReadJsonText(file, source), source);
}

// The options hold only a pointer to the problem list, so the caller's list must outlive the
// reader.
JsonReader::JsonReader(std::string source, JsonMapOptions options)
    : source_(std::move(source)), options_(options) {}

// Escaping happens on entry, so Pointer can simply join the segments; an index is digits only and
// needs none.
void JsonReader::Push(std::string_view key) { path_.push_back(EscapePointerSegment(key)); }

void JsonReader::Push(std::size_t index) { path_.push_back(std::to_string(index)); }

// Joins the open segments: "stage" and 0 give "/stage/0". At the root there are none, and "/"
// stands in so that the message still shows a place.
std::string JsonReader::Pointer() const {
    if (path_.empty()) return "/";
    std::string s;
    for (const auto& segment : path_) s += "/" + segment;
    return s;
}

// Returns normally when problems are collected, so callers cannot rely on it to leave the
// function. Keys may hold control characters, hence the printable form of the pointer.
void JsonReader::Fail(std::string detail) {
    JsonError error(source_, PrintableUtf8(Pointer()), std::move(detail));
    if (!options_.problems) throw error;
    options_.problems->push_back(std::move(error));
}

// The extra segment is removed on both routes, so the path is the same after a throw as after a
// recorded problem.
void JsonReader::FailAt(std::string_view key, std::string detail) {
    Push(key);
    try {
        Fail(std::move(detail));
    } catch (...) {
        Pop();
        throw;
    }
    Pop();
}

std::string DescribeJsonValue(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::object: return "an object";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::discarded: return "nothing";
        default: break;
    }
    constexpr std::size_t kLongest = 40;
    // The replace handler matters: by default dump throws on a string that is not valid UTF-8, and
    // the description of a problem would become a failure itself.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // The size is in bytes and includes the quotes. At most 36 bytes are kept, plus three dots and
    // a quote, making 40; a character straddling the cut is dropped whole. Long numbers are not
    // shortened.
    if (value.is_string() && text.size() > kLongest) {
        // Cut on a character boundary and keep the closing quote so the value still reads as text.
        std::size_t cut = kLongest - 4;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...\"";
    }
    return PrintableUtf8(text);
}

void ReadJsonValue(const nlohmann::json& value, std::int32_t& out, JsonReader& reader) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    const auto outOfRange = [&] {
        reader.Fail(DescribeJsonValue(value) + " is out of range for an integer (" + std::to_string(lo) + " to " +
                    std::to_string(hi) + ")");
    };
    // Unsigned has to be tested first, because is_number_integer is true for it as well:
    // 18446744073709551615 read as a signed 64-bit value would become -1 and pass the range check.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(hi)) return outOfRange();
        out = static_cast<std::int32_t>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < lo || v > hi) return outOfRange();
        out = static_cast<std::int32_t>(v);
    } else if (value.is_number_float()) {
        // 12.0 and 1e2 are integers written differently; 12.5 is not.
        const double v = value.get<double>();
        if (!std::isfinite(v) || v != std::trunc(v)) return reader.Fail("expected an integer, got " + DescribeJsonValue(value));
        // Both limits are exact as doubles, and the check must precede the cast, which is
        // undefined for values outside the range. 3e9 is whole, so it gets this far and is refused
        // here.
        if (v < lo || v > hi) return outOfRange();
        out = static_cast<std::int32_t>(v);
    } else {
        reader.Fail("expected an integer, got " + DescribeJsonValue(value));
    }
}

// Integers are accepted too. The range is checked on the double before narrowing: 1e39 is refused,
// being above the largest float of about 3.4e38.
void ReadJsonValue(const nlohmann::json& value, float& out, JsonReader& reader) {
    if (!value.is_number()) return reader.Fail("expected a number, got " + DescribeJsonValue(value));
    const double v = value.get<double>();
    if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
        return reader.Fail(DescribeJsonValue(value) + " is out of range for a float");
    out = static_cast<float>(v);
}

// Strict about the type: 0, 1 and "true" are refused instead of converted.
void ReadJsonValue(const nlohmann::json& value, bool& out, JsonReader& reader) {
    if (!value.is_boolean()) return reader.Fail("expected true or false, got " + DescribeJsonValue(value));
    out = value.get<bool>();
}

// Numbers are not turned into text: 12 is refused, "12" is taken.
void ReadJsonValue(const nlohmann::json& value, std::string& out, JsonReader& reader) {
    if (!value.is_string()) return reader.Fail("expected a string, got " + DescribeJsonValue(value));
    out = value.get<std::string>();
}

}  // namespace engine
