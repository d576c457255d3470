#pragma once
// Resource lookup by slash path without extension below the asset folder's Resources/
// ("Texture/case/0", "Json/StageNum/StageConfig"). Names that could leave the folder are
// refused and logged. Loaded sprites, clips and templates are cached for the run.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Math.h"
#include "platform/services/Audio.h"

namespace engine {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;  // canvas units kept unstretched when sliced
};

// Made by Resources as a shared object: a painter holds the decoded pixels as long as some
// widget holds the sprite (weak_from_this tells it when none does).
struct Sprite : std::enable_shared_from_this<Sprite> {
    std::string name;
    std::filesystem::path file;
    int pixelWidth = 0;
    int pixelHeight = 0;
    // Pixels per canvas unit: the art build renders a source at twice its size unless the
    // picture's .sprite.json gives another "pixelsPerUnit".
    float pixelsPerUnit = 2;
    SpriteBorder border;
    Vec2 Size() const { return {pixelWidth / pixelsPerUnit, pixelHeight / pixelsPerUnit}; }
};

// An object tree definition (a template file, or an object of a scene file used as one),
// copied into the scene on request.
struct Template {
    std::string name;    // resource name or scene path, for messages
    std::string source;  // the file it came from
    std::shared_ptr<const nlohmann::json> document;
    const nlohmann::json* node = nullptr;  // the root object's definition inside document
};

using SpritePtr = std::shared_ptr<const Sprite>;
using TemplatePtr = std::shared_ptr<const Template>;

class Resources {
public:
    explicit Resources(std::filesystem::path assetsDir);

    const std::filesystem::path& AssetsDir() const { return dir_; }
    std::filesystem::path ResourcesDir() const { return dir_ / "Resources"; }
    std::filesystem::path StreamingAssetsDir() const { return dir_ / "StreamingAssets"; }
    std::filesystem::path ScenePath(std::string_view sceneName) const;
    std::filesystem::path FontPath() const;

    // A resource name may not climb out of the folder, name a drive or an absolute path.
    static bool IsSafeName(std::string_view name);

    // The file behind a resource name with one of the given extensions; nullopt when the
    // name is unsafe (logged) or nothing is there.
    std::optional<std::filesystem::path> Locate(std::string_view name, std::initializer_list<const char*> extensions) const;

    std::optional<std::string> LoadText(std::string_view name) const;
    SpritePtr LoadSprite(std::string_view name);
    AudioClipPtr LoadAudio(std::string_view name);
    // Throws LoadError when the file exists but is not a valid template.
    TemplatePtr LoadTemplate(std::string_view name);

private:
    std::filesystem::path dir_;
    // Weak: a picture no widget shows any more is let go, decoded pixels and all.
    std::map<std::string, std::weak_ptr<const Sprite>, std::less<>> sprites_;
    std::map<std::string, AudioClipPtr, std::less<>> clips_;
    std::map<std::string, TemplatePtr, std::less<>> templates_;
};

// Reads the pixel size from a PNG header without decoding it.
std::optional<std::pair<int, int>> PngSize(const std::filesystem::path& file);

}  // namespace engine
