/*
 * Turns slash-separated resource names into files and loaded objects. The loaders go through
 * Locate, which checks the name with IsSafeName and then tries the caller's extensions in order.
 * Sprites, clips and templates are looked up in their cache first and stored there only once
 * loading has succeeded, so a name that failed is searched for again on the next call. A missing
 * file gives null or nullopt, while a malformed template throws LoadError.
 */
#include "platform/assets/Resources.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/assets/LoadError.h"
#include "platform/services/Log.h"

namespace engine {

namespace fs = std::filesystem;

Resources::Resources(fs::path assetsDir) : dir_(std::move(assetsDir)) {}

fs::path Resources::ScenePath(std::string_view sceneName) const {
    return dir_ / "Scenes" / (std::string(sceneName) + ".scene.json");
}

fs::path Resources::FontPath() const { return dir_ / "Fonts" / "NotoSansCJK-Regular.ttc"; }

// The name is checked segment by segment, and only a segment that is exactly ".." is refused:
// "a/../b" fails, while "a..b/c" passes. A backslash is refused because Windows treats it as a
// separator that this split would not see, and a NUL because it would end the name early in a
// system call.
bool Resources::IsSafeName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
    if (name.find(':') != std::string_view::npos) return false;  // drives, URLs
    if (name.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // With a trailing slash start equals the size; that last segment is empty and the loop ends by
    // the break.
    while (start <= name.size()) {
        const auto slash = name.find('/', start);
        const auto part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<fs::path> Resources::Locate(std::string_view name, std::initializer_list<const char*> extensions) const {
    if (!IsSafeName(name)) {
        Log::Error("refused resource name '" + std::string(name) + "': it would leave the resource folder");
        return std::nullopt;
    }
    const fs::path base = ResourcesDir() / fs::path(std::string(name));
    std::error_code ec;
    for (const char* ext : extensions) {
        fs::path p = base;
        // The extension is appended, not replaced, so a name with a dot of its own keeps it:
        // "v1.2" becomes "v1.2.png".
        p += ext;
        // The first extension that matches wins, so the caller's order is the priority. The
        // error_code overload makes a failed lookup count as absent instead of throwing.
        if (fs::is_regular_file(p, ec)) return p;
    }
    // A name that already carries its file's extension ("Japanese.txt") is that file.
    if (fs::is_regular_file(base, ec)) {
        for (const char* ext : extensions)
            if (base.extension() == ext) return base;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) const {
    const auto file = Locate(name, {".txt", ".json"});
    if (!file) return std::nullopt;
    // Binary mode keeps the bytes and line endings as they are in the file.
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::optional<std::pair<int, int>> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The 24 bytes cover the 8-byte signature, the chunk's length and type (the type at offset
    // 12), then width at 16 and height at 20. A shorter file fails the read and gives nullopt.
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, h) || std::string(reinterpret_cast<char*>(h + 12), 4) != "IHDR") return std::nullopt;
    // PNG integers are big-endian: the bytes 0, 0, 1, 44 give 256 + 44 = 300.
    auto be = [&](int o) { return (h[o] << 24) | (h[o + 1] << 16) | (h[o + 2] << 8) | h[o + 3]; };
    return std::pair{be(16), be(20)};
}

// A cached sprite is reused only while somebody still holds it; after that the lock fails and the
// file is read again.
SpritePtr Resources::LoadSprite(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end())
        if (SpritePtr alive = it->second.lock()) return alive;
    const auto file = Locate(name, {".png"});
    if (!file) return nullptr;
    const auto size = PngSize(*file);
    if (!size) {
        Log::Error(file->string() + ": not a PNG picture");
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    sprite->file = *file;
    sprite->pixelWidth = size->first;
    sprite->pixelHeight = size->second;
    fs::path meta = *file;
    meta.replace_extension(".sprite.json");
    if (std::ifstream in(meta); in) {
        // The side file is optional. An error in it is logged and the sprite is still returned,
        // with the fields not yet assigned at their defaults.
        try {
            const auto j = nlohmann::json::parse(in);
            if (j.contains("border")) {
                const auto& b = j.at("border");
                sprite->border = {b.at(0).get<float>(), b.at(1).get<float>(), b.at(2).get<float>(), b.at(3).get<float>()};
            }
            if (j.contains("pixelsPerUnit")) {
                // The art build renders the picture at this density; a size of zero or less
                // would make the sprite infinite, so such a value keeps the default.
                const auto& d = j.at("pixelsPerUnit");
                const float density = d.is_number() ? d.get<float>() : 0.f;
                if (density > 0 && std::isfinite(density)) sprite->pixelsPerUnit = density;
                else Log::Error(meta.string() + ": pixelsPerUnit " + d.dump() + " is not a positive number; keeping " +
                                        std::to_string(static_cast<int>(sprite->pixelsPerUnit)));
            }
        } catch (const std::exception& e) {
            Log::Error(meta.string() + ": " + e.what());
        }
    }
    // An expired entry may still sit under this name; emplace would leave it there and the new
    // sprite would never be found in the cache.
    sprites_.insert_or_assign(std::string(name), sprite);
    return sprite;
}

// The cache holds clips strongly, so repeated calls return the same object. Only the name and path
// are stored here; the sound data is not read.
AudioClipPtr Resources::LoadAudio(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
    const auto file = Locate(name, {".ogg", ".wav"});
    if (!file) return nullptr;
    auto clip = std::make_shared<AudioClip>(AudioClip{std::string(name), *file});
    clips_.emplace(std::string(name), clip);
    return clip;
}

TemplatePtr Resources::LoadTemplate(std::string_view name) {
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    const auto file = Locate(name, {".json"});
    if (!file) return nullptr;
    auto doc = std::make_shared<nlohmann::json>(ParseJsonFile(*file, std::string(name)));
    if (!doc->is_object()) throw LoadError(file->string() + ": a template is one object definition");
    auto t = std::make_shared<Template>();
    t->name = std::string(name);
    t->source = file->string();
    t->document = doc;
    // node points into the parsed document, so it stays valid only because the template also holds
    // document.
    t->node = doc.get();
    templates_.emplace(std::string(name), t);
    return t;
}

}  // namespace engine
