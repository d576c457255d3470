#pragma once
// Reads JSON text and fills plain records from it by field name.
//
// A record describes its fields once, in a free function found by argument-dependent lookup:
//
//     void DescribeJson(engine::JsonFields<SectionData>& f) {
//         f("sectionId", &SectionData::sectionId)
//          ("sectionName", &SectionData::sectionName);
//     }
//
// Keys match fields by exact name, letter case included. Keys without a field are ignored and
// fields without a key keep the value they were constructed with, so a record's default
// member initialisers are its defaults. Supported field types: std::int32_t, float, bool,
// std::string, described records and std::vector of any of these.
//
// Every problem names the source (a file or resource name) and the place: a line and column
// for syntax errors, a JSON pointer ("/stage/2/section/0/answer_x") for mapping errors.
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class JsonError : public std::runtime_error {
public:
    JsonError(std::string source, std::string place, std::string detail);

    const std::string& Source() const { return source_; }
    // "line 3, column 14", a JSON pointer ("/stage/0"), or empty when the whole source is meant.
    const std::string& Place() const { return place_; }
    const std::string& Detail() const { return detail_; }

private:
    std::string source_;
    std::string place_;
    std::string detail_;
};

// Content is hand-written; anything nested deeper than this is not ours and is refused
// before it can exhaust the stack of whoever walks the tree later.
inline constexpr int kJsonMaxDepth = 512;

// Parses one JSON document (a leading UTF-8 byte order mark is allowed). Throws JsonError.
nlohmann::json ParseJson(std::string_view text, const std::string& source);

// Reads and parses a file; a file that cannot be read is a JsonError too.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& source);

// Reads a whole file as it is, for parsing later. Throws JsonError naming the source when it cannot.
std::string ReadJsonText(const std::filesystem::path& file, const std::string& source);

struct JsonMapOptions {
    // When set, every problem is appended here and mapping goes on (the field in question
    // keeps its initial value); otherwise the first problem is thrown.
    std::vector<JsonError>* problems = nullptr;
    // Report keys that no field takes: the game ignores them, so a misspelt key silently
    // loses its value. Only meaningful for checking tools.
    bool reportUnknownKeys = false;
};

// The state of one mapping run: the source, the JSON pointer of the value being read, and
// where problems go.
class JsonReader {
public:
    JsonReader(std::string source, JsonMapOptions options);

    const std::string& Source() const { return source_; }
    bool ReportUnknownKeys() const { return options_.reportUnknownKeys; }

    void Push(std::string_view key);
    void Push(std::size_t index);
    void Pop() { path_.pop_back(); }
    std::string Pointer() const;

    // Records or throws a problem at the current place.
    void Fail(std::string detail);
    // The same one level further down (an unknown key is reported at its own place).
    void FailAt(std::string_view key, std::string detail);

private:
    std::string source_;
    JsonMapOptions options_;
    std::vector<std::string> path_;  // segments, already escaped for a JSON pointer
};

// A short description of a value for messages: strings and numbers as written, containers
// by kind ("an object"), long texts shortened.
std::string DescribeJsonValue(const nlohmann::json& value);

void ReadJsonValue(const nlohmann::json& value, std::int32_t& out, JsonReader& reader);
void ReadJsonValue(const nlohmann::json& value, float& out, JsonReader& reader);
void ReadJsonValue(const nlohmann::json& value, bool& out, JsonReader& reader);
void ReadJsonValue(const nlohmann::json& value, std::string& out, JsonReader& reader);

template <class T>
class JsonFields;

template <class T>
concept JsonRecord = std::is_class_v<T> && requires(JsonFields<T>& fields) { DescribeJson(fields); };

// Hands the described fields of one record to the reader.
template <class T>
class JsonFields {
public:
    JsonFields(T& target, const nlohmann::json& object, JsonReader& reader)
        : target_(target), object_(object), reader_(reader) {}

    template <class F>
    JsonFields& operator()(std::string_view key, F T::*member) {
        if (reader_.ReportUnknownKeys()) known_.push_back(key);
        const auto it = object_.find(key);
        if (it == object_.end()) return *this;
        reader_.Push(key);
        ReadJsonValue(*it, target_.*member, reader_);
        reader_.Pop();
        return *this;
    }

    // Called by the mapper once the record has described itself.
    void CheckUnknownKeys() {
        if (!reader_.ReportUnknownKeys()) return;
        for (const auto& item : object_.items()) {
            bool found = false;
            for (const auto k : known_) found = found || k == item.key();
            if (!found) reader_.FailAt(item.key(), "unknown key, ignored by the game");
        }
    }

private:
    T& target_;
    const nlohmann::json& object_;
    JsonReader& reader_;
    std::vector<std::string_view> known_;
};

template <JsonRecord T>
void ReadJsonValue(const nlohmann::json& value, T& out, JsonReader& reader) {
    if (!value.is_object()) {
        reader.Fail("expected an object, got " + DescribeJsonValue(value));
        return;
    }
    JsonFields<T> fields(out, value, reader);
    DescribeJson(fields);
    fields.CheckUnknownKeys();
}

template <class T>
void ReadJsonValue(const nlohmann::json& value, std::vector<T>& out, JsonReader& reader) {
    if (!value.is_array()) {
        reader.Fail("expected an array, got " + DescribeJsonValue(value));
        return;
    }
    // The key was present, so its array replaces whatever the field held.
    out.clear();
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        reader.Push(i);
        T element{};
        ReadJsonValue(value[i], element, reader);
        out.push_back(std::move(element));
        reader.Pop();
    }
}

// Fills a fresh record from a parsed document.
template <JsonRecord T>
T MapJson(const nlohmann::json& document, const std::string& source, JsonMapOptions options = {}) {
    T record{};
    JsonReader reader(source, options);
    ReadJsonValue(document, record, reader);
    return record;
}

// Parses and maps in one go; a syntax error is thrown, or collected like the others.
template <JsonRecord T>
T MapJsonText(std::string_view text, const std::string& source, JsonMapOptions options = {}) {
    nlohmann::json document;
    try {
        document = ParseJson(text, source);
    } catch (const JsonError& e) {
        if (!options.problems) throw;
        options.problems->push_back(e);
        return T{};
    }
    return MapJson<T>(document, source, options);
}

}  // namespace engine
