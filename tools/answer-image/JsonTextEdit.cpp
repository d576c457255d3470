/*
 * Edits integer members of a JSON text by splicing characters, so spacing, member order and line
 * breaks outside the edited spots stay as typed. For each edit a scanner maps the current text to
 * byte offsets, keyed by JSON pointer, and the new number is written over the old value or
 * inserted after the last member. The same edits are made on a parsed copy, and the text is
 * returned only if it parses to an equal document.
 */
#include "answer-image/JsonTextEdit.h"

#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/json/JsonMapper.h"

namespace tools {

namespace {

// Offsets are half-open ranges into the scanned text. The gaps between them, leadBegin to keyBegin
// and keyEnd to valueBegin, hold the author's own whitespace and colon, which an inserted member
// copies.
struct Member {
    std::string key;
    std::size_t leadBegin = 0;  // just after the '{' or ',' before the member
    std::size_t keyBegin = 0;
    std::size_t keyEnd = 0;
    std::size_t valueBegin = 0;
    std::size_t valueEnd = 0;
};

// The position of '{' is kept because an object without members has no other anchor for an
// insertion.
struct ObjectSpan {
    std::size_t open = 0;
    std::vector<Member> members;
};

// Escapes a key for use in a JSON pointer, so a key "a/b" becomes "a~1b" and can't be mistaken for
// two levels.
std::string PointerSegment(const std::string& key) {
    std::string s;
    for (const char c : key) {
        if (c == '~') s += "~0";
        else if (c == '/') s += "~1";
        else s += c;
    }
    return s;
}

// Walks a text already known to be valid JSON and notes where every object and member is.
class Scanner {
public:
    explicit Scanner(std::string_view text) : t_(text) {}

    std::map<std::string, ObjectSpan> Scan() {
        Value("");
        return std::move(objects_);
    }

private:
    char Peek() const {
        if (p_ >= t_.size()) throw std::runtime_error("unexpected end of text");
        return t_[p_];
    }
    void SkipSpace() {
        while (p_ < t_.size() && (t_[p_] == ' ' || t_[p_] == '\t' || t_[p_] == '\n' || t_[p_] == '\r')) ++p_;
    }
    void SkipString() {
        ++p_;  // opening quote
        while (Peek() != '"') p_ += Peek() == '\\' ? 2 : 1;
        ++p_;
    }
    // Leaves p_ just past the value, which is how the callers learn where it ends. Numbers and
    // literals have no closing mark, so they run up to a comma, bracket, brace or whitespace.
    void Value(const std::string& pointer) {
        SkipSpace();
        const char c = Peek();
        if (c == '{') return Object(pointer);
        if (c == '[') return Array(pointer);
        if (c == '"') return SkipString();
        while (p_ < t_.size() && std::string_view(",]} \t\n\r").find(t_[p_]) == std::string_view::npos) ++p_;
    }
    void Array(const std::string& pointer) {
        ++p_;
        SkipSpace();
        if (Peek() == ']') {
            ++p_;
            return;
        }
        for (std::size_t i = 0;; ++i) {
            Value(pointer + "/" + std::to_string(i));
            SkipSpace();
            if (Peek() == ']') break;
            ++p_;  // ','
        }
        ++p_;
    }
    void Object(const std::string& pointer) {
        ObjectSpan span;
        span.open = p_;
        ++p_;
        std::size_t lead = p_;
        SkipSpace();
        if (Peek() != '}') {
            while (true) {
                Member m;
                m.leadBegin = lead;
                SkipSpace();
                m.keyBegin = p_;
                SkipString();
                m.keyEnd = p_;
                m.key = nlohmann::json::parse(t_.substr(m.keyBegin, m.keyEnd - m.keyBegin)).get<std::string>();
                SkipSpace();
                ++p_;  // ':'
                SkipSpace();
                m.valueBegin = p_;
                Value(pointer + "/" + PointerSegment(m.key));
                m.valueEnd = p_;
                span.members.push_back(std::move(m));
                SkipSpace();
                if (Peek() == '}') break;
                ++p_;  // ','
                lead = p_;
            }
        }
        ++p_;
        objects_[pointer] = std::move(span);
    }

    std::string_view t_;
    std::size_t p_ = 0;
    std::map<std::string, ObjectSpan> objects_;
};

}  // namespace

std::string ApplyIntegerEdits(std::string_view text, const std::vector<IntegerEdit>& edits, const std::string& source) {
    const nlohmann::json original = engine::ParseJson(text, source);
    nlohmann::json expected = original;
    std::string result(text);
    for (const auto& edit : edits) {
        // The previous edit may have changed the length of the text, so its offsets no longer hold
        // and the scan is repeated.
        const auto objects = Scanner(result).Scan();
        const auto it = objects.find(edit.object);
        if (it == objects.end()) throw std::runtime_error(source + ": " + edit.object + ": no such object");
        const ObjectSpan& object = it->second;
        const std::string value = std::to_string(edit.value);
        const Member* existing = nullptr;
        for (const auto& m : object.members)
            if (m.key == edit.key) existing = &m;  // the parser keeps the last of duplicate keys
        if (existing) {
            // The first character settles the type: a JSON number starts with '-' or a digit, and
            // no other value does.
            const char c = result[existing->valueBegin];
            if (c != '-' && (c < '0' || c > '9'))
                throw std::runtime_error(source + ": " + edit.object + "/" + PointerSegment(edit.key) +
                                         ": holds " + result.substr(existing->valueBegin, existing->valueEnd - existing->valueBegin) +
                                         ", not a number; left as it is");
            result.replace(existing->valueBegin, existing->valueEnd - existing->valueBegin, value);
        } else if (object.members.empty()) {
            result.insert(object.open + 1, nlohmann::json(edit.key).dump() + ": " + value);
        } else {
            // Copies the layout of the last member: adding c = 3 to {"a": 1, "b": 2} inserts a
            // comma, the space before "b", the key, ": " and 3, giving {"a": 1, "b": 2, "c": 3}.
            const Member& last = object.members.back();
            const std::string lead = result.substr(last.leadBegin, last.keyBegin - last.leadBegin);
            const std::string colon = result.substr(last.keyEnd, last.valueBegin - last.keyEnd);
            result.insert(last.valueEnd, "," + lead + nlohmann::json(edit.key).dump() + colon + value);
        }
        expected[nlohmann::json::json_pointer(edit.object)][edit.key] = edit.value;
    }
    nlohmann::json edited;
    try {
        edited = engine::ParseJson(result, source);
    } catch (const engine::JsonError& e) {
        throw std::runtime_error(std::string("editing broke the text, nothing written: ") + e.what());
    }
    // Catches a splice that hit the wrong place yet still left valid JSON.
    if (edited != expected) throw std::runtime_error(source + ": editing changed more than asked; nothing written");
    return result;
}

}  // namespace tools
