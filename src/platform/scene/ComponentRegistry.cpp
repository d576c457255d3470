/*
 * Looks up registered component types, creates components and calls or binds their methods by
 * name, and turns the JSON of scene and template files into field values. A field reader takes
 * plain values at once, but puts references and event bindings into the load context as deferred
 * steps, because the objects they name may not be built yet. RunDeferred later runs those steps,
 * which find objects through Resolve and methods through BindMethod. The context and the fields
 * being filled must therefore stay at their addresses until the deferred steps have run.
 */
#include "platform/scene/ComponentRegistry.h"

#include "platform/base/Path.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cstdio>

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::FindByType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
}

// Components read the order through their type pointer, so a change also reaches those already
// created. An unknown name throws instead of adding an entry.
void ComponentRegistry::SetStartOrder(std::string_view name, int order) {
    auto it = byName_.find(name);
    if (it == byName_.end()) throw std::logic_error("start order for unregistered component '" + std::string(name) + "'");
    it->second->startOrder = order;
}

std::unique_ptr<Component> ComponentRegistry::Create(const ComponentType& type) const {
    auto c = type.create();
    // With the type set here, Object::AddComponent has no need to look it up by typeid.
    c->type_ = &type;
    return c;
}

std::vector<ComponentRegistry::MethodTarget> ComponentRegistry::MethodTargets(const Object& object, std::string_view method) {
    std::vector<MethodTarget> out;
    for (const auto& c : object.Components()) {
        const ComponentType* t = c->Type();
        // A component of an unregistered class has no type and so no methods to offer; disabled or
        // inactive ones are left out too.
        if (!t || !c->IsActiveAndEnabled()) continue;
        if (auto it = t->methods.find(method); it != t->methods.end()) out.push_back({Ref<Component>(c.get()), &it->second});
    }
    return out;
}

int ComponentRegistry::CallMethod(Object& object, std::string_view method, const std::string& argument) {
    // Taken before the first call, so that what a call adds or removes does not change who
    // hears this one.
    const auto targets = MethodTargets(object, method);
    for (const auto& t : targets)
        if (Component* c = t.component.get()) t.method->call(*c, argument);
    // Counts the targets found at the start, including one that an earlier call destroyed and that
    // was therefore skipped.
    return static_cast<int>(targets.size());
}

// Unlike MethodTargets, this also accepts components that are disabled now, since the binding is
// called later. The type name must match exactly, so a base class name does not find a derived
// component. Returns an empty function when nothing fits.
std::function<void()> ComponentRegistry::BindMethod(Object& object, std::string_view method) {
    std::string_view typeName;
    // Splits at the first dot: "Door.Open" gives type "Door" and method "Open", while "Open"
    // leaves the type name empty and matches any type.
    if (auto dot = method.find('.'); dot != std::string_view::npos) {
        typeName = method.substr(0, dot);
        method = method.substr(dot + 1);
    }
    for (const auto& c : object.Components()) {
        const ComponentType* t = c->Type();
        if (!t || (!typeName.empty() && t->name != typeName)) continue;
        if (auto it = t->methods.find(method); it != t->methods.end()) {
            Ref<Component> target(c.get());
            // The callable is copied and the component held by Ref, so the binding does nothing
            // once its component is gone. A method that takes text receives an empty string.
            auto call = it->second.call;
            return [target, call] {
                if (Component* comp = target.get()) call(*comp, {});
            };
        }
    }
    return nullptr;
}

int Component::StartOrder() const { return type_ ? type_->startOrder : 0; }

// ---- field kinds ----------------------------------------------------------------------------

Color ParseColor(const nlohmann::json& j, const LoadContext& ctx) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        auto hex = [&](std::size_t i) {
            unsigned v = 0;
            if (std::sscanf(s.c_str() + i, "%2x", &v) != 1) ctx.Fail("bad colour '" + s + "'");
            return v / 255.f;
        };
        // The length is checked first, so that s[0] and the offsets passed to hex below lie within
        // the string.
        if (s.size() != 7 && s.size() != 9) ctx.Fail("a colour is #rrggbb or #rrggbbaa, not '" + s + "'");
        // sscanf alone would let through blanks, signs or a pair with only one valid digit, so
        // each character after the # is checked here.
        if (s[0] != '#' || s.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            ctx.Fail("bad colour '" + s + "'");
        // Each pair of digits starts at an odd offset: "#ff8000" gives 255/255 = 1, 128/255 =
        // about 0.502 and 0, with alpha 1 because there is no fourth pair.
        return {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.f};
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (const auto& v : j)
            if (!v.is_number()) ctx.Fail("colour components are numbers from 0 to 1");
        // Numbers are taken as written, without clamping to the range 0 to 1.
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.f};
    }
    ctx.Fail("expected a colour (#rrggbb, #rrggbbaa or [r, g, b, a])");
}

void FieldTraits<TemplatePtr>::Read(const nlohmann::json& j, LoadContext& ctx, TemplatePtr& out) {
    if (j.is_string()) {
        out = ctx.GetResources().LoadTemplate(j.get<std::string>());
        if (!out) ctx.Fail("no template resource '" + j.get<std::string>() + "'");
        return;
    }
    if (j.is_object() && j.contains("object") && j["object"].is_string() && ctx.document) {
        const std::string path = j["object"].get<std::string>();
        std::string source;
        const nlohmann::json* node = ctx.FindDefinition(path, &source);
        if (!node) ctx.Fail("no object at path '" + path + "' to use as a template");
        auto t = std::make_shared<Template>();
        t->name = path;
        t->source = source;
        // The template points into the parsed document rather than copying its node, so it shares
        // ownership of the document to keep that node alive.
        t->document = ctx.documentOwner;
        t->node = node;
        out = t;
        return;
    }
    ctx.Fail("expected a template resource name or {\"object\": path}");
}

void ReadReference(const nlohmann::json& j, LoadContext& ctx,
                   std::function<void(Object& target, const std::string& failPrefix)> assign) {
    // A null leaves the field at the value it already has.
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail("expected an object path");
    Object* from = ctx.CurrentObject();
    const std::string path = j.get<std::string>();
    // The place is recorded now because the context will have moved on to other objects and fields
    // when the deferred step runs.
    const std::string place = ctx.Source() + ": " + ctx.objectDescription();
    ctx.Defer([&ctx, from, path, place, assign = std::move(assign)] {
        Object* o = ctx.Resolve(path, from);
        if (!o) throw LoadError(place + ": no object at path '" + path + "'");
        assign(*o, place + ": object '" + path + "'");
    });
}

void FieldTraits<Event>::Read(const nlohmann::json& j, LoadContext& ctx, Event& out) {
    if (!j.is_array()) ctx.Fail("expected a list of {\"target\": path, \"method\": name}");
    Object* from = ctx.CurrentObject();
    for (const auto& b : j) {
        if (!b.is_object() || !b.contains("target") || !b.contains("method") || !b["target"].is_string() ||
            !b["method"].is_string())
            ctx.Fail("a binding is {\"target\": path, \"method\": name}");
        const std::string target = b["target"].get<std::string>();
        const std::string method = b["method"].get<std::string>();
        const std::string place = ctx.Source() + ": " + ctx.objectDescription();
        // Bindings are added in list order, after any listeners the event already has. The event
        // is captured by reference and must not move before this step runs.
        ctx.Defer([&ctx, &out, from, target, method, place] {
            Object* o = ctx.Resolve(target, from);
            if (!o) throw LoadError(place + ": no object at path '" + target + "'");
            auto fn = ComponentRegistry::BindMethod(*o, method);
            if (!fn) throw LoadError(place + ": no component of '" + target + "' has a method '" + method + "'");
            out.AddListener(std::move(fn));
        });
    }
}

// ---- load context -------------------------------------------------------------------------

std::string LoadContext::objectDescription() const {
    std::string d = "object '" + (object_ ? object_->Path() : std::string("?")) + "'";
    if (!field_.empty()) d += ", " + field_;
    return d;
}

void LoadContext::Fail(const std::string& message) const { throw LoadError(source_ + ": " + objectDescription() + ": " + message); }

// Walks the JSON by object names, in parallel to how Resolve walks built objects. For a scene
// "Menu/Title" picks "Menu" from the root list, then "Title" from its children; for a template the
// walk starts at the document itself, so both segments are looked up among children.
const nlohmann::json* LoadContext::FindDefinition(std::string_view path, std::string* source) const {
    if (!document) return nullptr;
    const auto parts = PathSegments(path);
    std::string from = documentSource.empty() ? source_ : documentSource;
    auto named = [](const nlohmann::json& list, std::string_view name) -> const nlohmann::json* {
        if (!list.is_array()) return nullptr;
        for (const auto& o : list)
            if (o.is_object() && o.contains("name") && o["name"].is_string() && o["name"].get_ref<const std::string&>() == name) return &o;
        return nullptr;
    };
    const nlohmann::json* cur = nullptr;
    std::size_t i = 0;
    if (isTemplate) {
        cur = document;
    } else {
        if (parts.empty() || !document->contains("objects")) return nullptr;
        cur = named((*document)["objects"], parts[0]);
        i = 1;
    }
    for (;; ++i) {
        if (!cur) return nullptr;
        // Checked at each level, the last one included, so the innermost included file on the way
        // down is the one reported.
        if (auto it = includedFrom.find(cur); it != includedFrom.end()) from = it->second;
        if (i >= parts.size()) break;
        cur = cur->contains("children") ? named((*cur)["children"], parts[i]) : nullptr;
    }
    if (source) *source = from;
    return cur;
}

void LoadContext::RunDeferred() {
    // Deferred steps may add more (a template copied while resolving); run until none are left.
    for (std::size_t i = 0; i < deferred_.size(); ++i) {
        // Moved out before the call, because a step that defers another can make the vector
        // reallocate and would destroy the function while it runs.
        auto fn = std::move(deferred_[i]);
        fn();
    }
    deferred_.clear();
}

Object* LoadContext::Resolve(std::string_view path, Object* from) const {
    // Drops the leading "./", so "./a/b" looks up "a/b" below the object holding the field.
    if (path.starts_with("./") || path == ".") return from ? from->Find(path.substr(path.size() > 1 ? 2 : 1)) : nullptr;
    if (path.starts_with("../")) {
        Object* o = from;
        // Each "../" goes up one parent: "../../Door" looks for "Door" below the grandparent.
        // Going above a root gives null.
        while (path.starts_with("../")) {
            if (!o) return nullptr;
            o = o->Parent();
            path.remove_prefix(3);
        }
        return o ? o->Find(path) : nullptr;
    }
    if (isTemplate) return fileRoots.empty() ? nullptr : fileRoots.front()->Find(path);
    // A root of this file first, then one already in the scene.
    const auto segments = PathSegments(path);
    if (segments.empty()) return nullptr;
    // Once a root of this file has the first name, the file alone decides: if the rest of the path
    // is missing there, the scene is not tried.
    const bool inFile = std::any_of(fileRoots.begin(), fileRoots.end(), [&](const Object* r) { return r->Name() == segments[0]; });
    if (inFile) return FindByPath(fileRoots, path);
    return scene_ ? scene_->Find(path) : nullptr;
}

}  // namespace engine
