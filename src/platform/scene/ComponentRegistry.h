#pragma once
// Every component class registers once: its type name as scene files spell it, the fields a
// file may set, and the methods a file may bind to a button or the host may call by name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/Resources.h"
#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/LoadContext.h"
#include "platform/base/Math.h"
#include "platform/scene/Object.h"
#include "platform/base/Ref.h"

namespace engine {

struct FieldInfo {
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> read;
};

struct MethodInfo {
    std::function<void(Component&, const std::string& argument)> call;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    int startOrder = 0;
    bool onePerObject = false;  // a second one added in code is the first one
    std::function<std::unique_ptr<Component>()> create;
    std::map<std::string, FieldInfo, std::less<>> fields;
    std::map<std::string, MethodInfo, std::less<>> methods;
};

// How a JSON value becomes a field of type V.
template <class V, class = void>
struct FieldTraits;

template <class T>
class TypeBuilder;

class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    template <class T>
    TypeBuilder<T> Register(const std::string& name);

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* FindByType(std::type_index type) const;
    // The start steps of a scene run by ascending order, then in tree order.
    void SetStartOrder(std::string_view name, int order);
    std::unique_ptr<Component> Create(const ComponentType& type) const;
    // The components of the object that offer a registered method by that name and are
    // enabled, in their order on the object.
    struct MethodTarget {
        Ref<Component> component;
        const MethodInfo* method;
    };
    static std::vector<MethodTarget> MethodTargets(const Object& object, std::string_view method);
    // Calls the method on every one of them; returns how many there were. A fault in one
    // call ends the whole call, as in any handler.
    static int CallMethod(Object& object, std::string_view method, const std::string& argument);
    // "Type.Method" binds the method of the first component of that type; a bare name the
    // first component that offers it.
    static std::function<void()> BindMethod(Object& object, std::string_view method);

private:
    friend class Object;
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::map<std::type_index, ComponentType*> byType_;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& t) : t_(t) {}

    template <class V, class B>
    TypeBuilder& Field(const std::string& name, V B::*member) {
        static_assert(std::is_base_of_v<B, T>);
        t_.fields[name] = {[member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            FieldTraits<V>::Read(j, ctx, static_cast<T&>(c).*member);
        }};
        return *this;
    }
    // A field written through a setter, for values whose change must be noticed.
    template <class V, class F>
    TypeBuilder& Setter(const std::string& name, F set) {
        t_.fields[name] = {[set](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            V v{};
            FieldTraits<V>::Read(j, ctx, v);
            set(static_cast<T&>(c), std::move(v));
        }};
        return *this;
    }
    template <class E, class B>
    TypeBuilder& Enum(const std::string& name, E B::*member, std::vector<std::pair<std::string, E>> values) {
        t_.fields[name] = {[member, values](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            if (!j.is_string()) ctx.Fail("expected one of the names of this setting");
            for (const auto& [n, v] : values)
                if (n == j.get<std::string>()) {
                    static_cast<T&>(c).*member = v;
                    return;
                }
            ctx.Fail("unknown value '" + j.get<std::string>() + "'");
        }};
        return *this;
    }
    template <class B>
    TypeBuilder& Method(const std::string& name, void (B::*fn)()) {
        t_.methods[name] = {[fn](Component& c, const std::string&) { (static_cast<T&>(c).*fn)(); }};
        return *this;
    }
    template <class B>
    TypeBuilder& Method(const std::string& name, void (B::*fn)(const std::string&)) {
        t_.methods[name] = {[fn](Component& c, const std::string& arg) { (static_cast<T&>(c).*fn)(arg); }};
        return *this;
    }
    // Takes over the fields and methods of a registered base class.
    template <class B>
    TypeBuilder& Inherit() {
        const ComponentType* base = ComponentRegistry::Instance().FindByType(typeid(B));
        if (!base) throw std::logic_error("register the base class before '" + t_.name + "'");
        for (const auto& [n, f] : base->fields) t_.fields.emplace(n, f);
        for (const auto& [n, m] : base->methods) t_.methods.emplace(n, m);
        return *this;
    }
    TypeBuilder& StartOrder(int order) {
        t_.startOrder = order;
        return *this;
    }
    TypeBuilder& OnePerObject() {
        t_.onePerObject = true;
        return *this;
    }

private:
    ComponentType& t_;
};

template <class T>
TypeBuilder<T> ComponentRegistry::Register(const std::string& name) {
    auto& slot = byName_[name];
    if (!slot) slot = std::make_unique<ComponentType>();
    slot->name = name;
    slot->type = typeid(T);
    slot->create = [] { return std::make_unique<T>(); };
    byType_[typeid(T)] = slot.get();
    return TypeBuilder<T>(*slot);
}

// ---- field kinds -------------------------------------------------------------------------

Color ParseColor(const nlohmann::json& j, const LoadContext& ctx);

template <>
struct FieldTraits<int> {
    static void Read(const nlohmann::json& j, LoadContext& ctx, int& out) {
        if (!j.is_number_integer()) ctx.Fail("expected an integer");
        const auto v = j.get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) ctx.Fail("integer out of range");
        out = static_cast<int>(v);
    }
};
template <>
struct FieldTraits<float> {
    static void Read(const nlohmann::json& j, LoadContext& ctx, float& out) {
        if (!j.is_number()) ctx.Fail("expected a number");
        out = j.get<float>();
    }
};
template <>
struct FieldTraits<bool> {
    static void Read(const nlohmann::json& j, LoadContext& ctx, bool& out) {
        if (!j.is_boolean()) ctx.Fail("expected true or false");
        out = j.get<bool>();
    }
};
template <>
struct FieldTraits<std::string> {
    static void Read(const nlohmann::json& j, LoadContext& ctx, std::string& out) {
        if (!j.is_string()) ctx.Fail("expected a text");
        out = j.get<std::string>();
    }
};
template <>
struct FieldTraits<Vec2> {
    static void Read(const nlohmann::json& j, LoadContext& ctx, Vec2& out) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) ctx.Fail("expected [x, y]");
        out = {j[0].get<float>(), j[1].get<float>()};
    }
};
template <>
struct FieldTraits<Color> {
    static void Read(const nlohmann::json& j, LoadContext& ctx, Color& out) { out = ParseColor(j, ctx); }
};
template <>
struct FieldTraits<SpritePtr> {
    static void Read(const nlohmann::json& j, LoadContext& ctx, SpritePtr& out) {
        if (j.is_null()) return void(out = nullptr);
        if (!j.is_string()) ctx.Fail("expected a sprite resource name");
        out = ctx.GetResources().LoadSprite(j.get<std::string>());
        if (!out) ctx.Fail("no sprite resource '" + j.get<std::string>() + "'");
    }
};
template <>
struct FieldTraits<AudioClipPtr> {
    static void Read(const nlohmann::json& j, LoadContext& ctx, AudioClipPtr& out) {
        if (!j.is_string()) ctx.Fail("expected an audio resource name");
        out = ctx.GetResources().LoadAudio(j.get<std::string>());
        if (!out) ctx.Fail("no audio resource '" + j.get<std::string>() + "'");
    }
};
// A template is a resource name ("Prefab/Stage") or {"object": path} naming an object of the
// same file whose definition serves as the template.
template <>
struct FieldTraits<TemplatePtr> {
    static void Read(const nlohmann::json& j, LoadContext& ctx, TemplatePtr& out);
};
// A reference is a path to another object (see LoadContext::Resolve), resolved once the
// whole file is built; assign gets the object found and reports what it cannot use.
void ReadReference(const nlohmann::json& j, LoadContext& ctx,
                   std::function<void(Object& target, const std::string& failPrefix)> assign);

template <>
struct FieldTraits<Ref<Object>> {
    static void Read(const nlohmann::json& j, LoadContext& ctx, Ref<Object>& out) {
        ReadReference(j, ctx, [&out](Object& o, const std::string&) { out = &o; });
    }
};
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void Read(const nlohmann::json& j, LoadContext& ctx, Ref<C>& out) {
        ReadReference(j, ctx, [&out](Object& o, const std::string& failPrefix) {
            C* c = o.GetComponent<C>();
            if (!c) throw LoadError(failPrefix + " has no component of the field's type");
            out = c;
        });
    }
};
template <class V>
struct FieldTraits<std::vector<V>> {
    static void Read(const nlohmann::json& j, LoadContext& ctx, std::vector<V>& out) {
        if (!j.is_array()) ctx.Fail("expected a list");
        out.clear();
        out.resize(j.size());  // element addresses stay put for deferred references
        for (std::size_t i = 0; i < j.size(); ++i) FieldTraits<V>::Read(j[i], ctx, out[i]);
    }
};
template <>
struct FieldTraits<Event> {
    static void Read(const nlohmann::json& j, LoadContext& ctx, Event& out);
};

}  // namespace engine
