#pragma once
// Reads scene files and templates. A file describes objects as JSON:
//
//   { "name": "Main", "objects": [ OBJECT, ... ] }          a scene file
//   OBJECT                                                  a template file
//   OBJECT = { "name": "GamePanel", "active": true,
//              "rect": { "anchors": "stretch" | [minX, minY, maxX, maxY],
//                        "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//                        "pos": [x, y], "size": [w, h], "insets": [left, bottom, right, top],
//                        "scale": s | [sx, sy], "rotation": degrees },
//              "template": "Prefab/Stage",                  (optional: copy a template here)
//              "components": [ { "type": "Image", "sprite": "Texture/ui/panel", ... } ],
//              "children": [ OBJECT, ... ] }
//
// Any mistake (unknown type, field or key, a wrong value, a path that leads nowhere) is a
// LoadError naming the file and the object.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/assets/Resources.h"
#include "platform/scene/Object.h"

namespace engine {

class Scene;

class SceneLoader {
public:
    // Builds the file's objects and adds them to the scene as roots; their creation steps
    // run at once. The scene's name becomes the file's name. beforeAttach runs once the file
    // has been read without error (the old scene is unloaded there), so a broken file
    // leaves the scene as it was.
    static void LoadInto(Scene& scene, Resources& resources, const std::filesystem::path& file,
                         const std::function<void()>& beforeAttach = {});
    // Copies a template as the last child of parent, keeping the template's local layout.
    static Object* Instantiate(const Template& t, Object* parent, Scene& scene, Resources& resources);
};

}  // namespace engine
