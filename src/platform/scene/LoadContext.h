#pragma once
// What a component field needs while a scene or template file is read: where it is (for
// messages), the resources, and a way to resolve references to other objects once the whole
// file has been built.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/LoadError.h"

namespace engine {

class Object;
class Scene;
class Resources;

class LoadContext {
public:
    LoadContext(std::string source, Resources& resources, Scene* scene)
        : source_(std::move(source)), resources_(resources), scene_(scene) {}

    // The file being read now: the scene file, or the file it includes that holds the
    // object being read.
    const std::string& Source() const { return source_; }
    void SetSource(std::string source) { source_ = std::move(source); }
    Resources& GetResources() const { return resources_; }
    Scene* GetScene() const { return scene_; }

    // The object and field being read, for messages.
    void SetPlace(Object* object, std::string field) { object_ = object, field_ = std::move(field); }
    Object* CurrentObject() const { return object_; }
    [[noreturn]] void Fail(const std::string& message) const;

    // References are resolved after the whole file is built.
    void Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }
    void RunDeferred();

    // Resolves a reference path. "./a/b" and "../a" are relative to the object holding the
    // field; any other path starts at the file's root: for a scene file its first segment
    // names a root object (roots of this file first, then objects already in the scene), for
    // a template it is a path below the template's root object.
    Object* Resolve(std::string_view path, Object* from) const;

    // Set by the loader.
    std::vector<Object*> fileRoots;     // scene file: its roots; template: the one root
    bool isTemplate = false;
    const nlohmann::json* document = nullptr;
    std::shared_ptr<const nlohmann::json> documentOwner;
    std::string documentSource;  // the file of document itself
    // The objects of document that came from included files, with the file each came from.
    std::map<const nlohmann::json*, std::string> includedFrom;
    // The definition of the object at a path of document (as Resolve reads paths that start
    // at the file's root), and the file it was written in; null when there is none.
    const nlohmann::json* FindDefinition(std::string_view path, std::string* source) const;
    std::string objectDescription() const;

private:
    std::string source_;
    Resources& resources_;
    Scene* scene_;
    Object* object_ = nullptr;
    std::string field_;
    std::vector<std::function<void()>> deferred_;
};

}  // namespace engine
