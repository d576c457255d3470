#pragma once
// Reads scene files and templates. A file describes objects as JSON:
//
//   { "name": "Main", "objects": [ OBJECT, ... ] }          a scene file (Scenes/Main.scene.json;
//                                                           "name", if there, is the file's name)
//   OBJECT                                                  a template file
//   OBJECT = { "name": "GamePanel", "active": true,
//              "sortOrder": 0,                              (roots only: see Object::SortOrder)
//              "rect": { "anchors": "stretch" | [minX, minY, maxX, maxY],
//                        "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//                        "pos": [x, y], "size": [w, h], "insets": [left, bottom, right, top],
//                        "scale": s | [sx, sy], "rotation": degrees },
//              "template": "Prefab/Stage",                  (optional: copy a template here)
//              "components": [ { "type": "Image", "sprite": "Texture/ui/panel", ... } ],
//              "children": [ OBJECT, ... ] }
//
// In a scene file, an entry of "objects" or of any "children" list may instead be
//
//   { "include": "Main/GamePanel" }
//
// which stands for the one OBJECT that Scenes/Main/GamePanel.json holds, read as if written
// in its place: its paths start at the scene's roots like every other, it may bind to and
// refer to objects of the including file and of other included files, and it may include
// files of its own. The name is a slash path below the Scenes folder without the ".json";
// a name that would leave the folder, a missing file and a file that includes itself
// (directly or through others) are load errors. Template files do not include.
//
// Any mistake (unknown type, field or key, a wrong value, a path that leads nowhere) is a
// LoadError naming the file (the included file where the object was written there) and the
// object.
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
    // Builds the objects of the scene of that name (Scenes/NAME.scene.json) and adds them to
    // the scene as roots; their creation steps run at once. The scene takes the name.
    // beforeAttach runs once the file has been read without error (the old scene is unloaded
    // there), so a broken file leaves the scene as it was.
    static void LoadInto(Scene& scene, Resources& resources, const std::string& sceneName,
                         const std::function<void()>& beforeAttach = {});
    // Copies a template as the last child of parent, keeping the template's local layout.
    static Object* Instantiate(const Template& t, Object* parent, Scene& scene, Resources& resources);
};

}  // namespace engine
