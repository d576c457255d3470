/*
 * Builds object trees from JSON, for whole scenes and for single copies of templates. For a scene,
 * includes are first spliced into the document, then BuildObject and FillObject recurse through
 * the nodes, deferred work runs once all roots exist, and only then do the roots join the scene
 * and get their creation steps. A LoadContext travels through the readers with the source and
 * place used in error messages. Readers use a value straight after the check that calls ctx.Fail,
 * so they rely on that call not returning.
 */
#include "platform/scene/SceneLoader.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/LoadContext.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {

using nlohmann::json;

Vec2 ReadVec2(const json& j, LoadContext& ctx, const char* what) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        ctx.Fail(std::string("rect ") + what + " is [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

void ReadAnchors(const json& j, RectTransform& r, LoadContext& ctx) {
    if (j.is_array() && j.size() == 4) {
        for (const auto& v : j)
            if (!v.is_number()) ctx.Fail("rect anchors are [minX, minY, maxX, maxY]");
        r.anchorMin = {j[0].get<float>(), j[1].get<float>()};
        r.anchorMax = {j[2].get<float>(), j[3].get<float>()};
        return;
    }
    if (!j.is_string()) ctx.Fail("rect anchors are a name or [minX, minY, maxX, maxY]");
    // Each preset is minX, minY, maxX, maxY with y growing upwards, so "top-stretch" (0, 1, 1, 1)
    // spans the parent's width along its top edge and leaves the height to sizeDelta.
    static const std::pair<const char*, std::array<float, 4>> presets[] = {
        {"center", {.5f, .5f, .5f, .5f}},  {"stretch", {0, 0, 1, 1}},       {"top", {.5f, 1, .5f, 1}},
        {"bottom", {.5f, 0, .5f, 0}},      {"left", {0, .5f, 0, .5f}},      {"right", {1, .5f, 1, .5f}},
        {"top-left", {0, 1, 0, 1}},        {"top-right", {1, 1, 1, 1}},     {"bottom-left", {0, 0, 0, 0}},
        {"bottom-right", {1, 0, 1, 0}},    {"top-stretch", {0, 1, 1, 1}},   {"bottom-stretch", {0, 0, 1, 0}},
        {"middle-stretch", {0, .5f, 1, .5f}}, {"left-stretch", {0, 0, 0, 1}}, {"right-stretch", {1, 0, 1, 1}},
        {"center-stretch", {.5f, 0, .5f, 1}},
    };
    const std::string name = j.get<std::string>();
    for (const auto& [n, a] : presets)
        if (name == n) {
            r.anchorMin = {a[0], a[1]};
            r.anchorMax = {a[2], a[3]};
            return;
        }
    ctx.Fail("unknown anchor preset '" + name + "'");
}

void ReadRect(const json& j, RectTransform& r, LoadContext& ctx) {
    if (!j.is_object()) ctx.Fail("rect is an object");
    // The JSON library keeps object keys sorted, so the order in the file does not matter:
    // "anchors" comes after "anchorMax" and "anchorMin" and overrides them when both forms are
    // given.
    for (const auto& [key, v] : j.items()) {
        if (key == "anchors") ReadAnchors(v, r, ctx);
        else if (key == "anchorMin") r.anchorMin = ReadVec2(v, ctx, "anchorMin");
        else if (key == "anchorMax") r.anchorMax = ReadVec2(v, ctx, "anchorMax");
        else if (key == "pivot") r.pivot = ReadVec2(v, ctx, "pivot");
        else if (key == "pos") r.anchoredPosition = ReadVec2(v, ctx, "pos");
        else if (key == "size") r.sizeDelta = ReadVec2(v, ctx, "size");
        else if (key == "rotation") {
            if (!v.is_number()) ctx.Fail("rect rotation is a number of degrees");
            r.rotation = v.get<float>();
        } else if (key == "scale") {
            // A single number scales x and y alike; z stays 1 in both forms.
            if (v.is_number()) r.localScale = {v.get<float>(), v.get<float>(), 1};
            else {
                const Vec2 s = ReadVec2(v, ctx, "scale");
                r.localScale = {s.x, s.y, 1};
            }
        } else if (key != "insets") {
            ctx.Fail("unknown rect key '" + key + "'");
        }
    }
    // Insets come last: they depend on the anchors and the pivot.
    if (j.contains("insets")) {
        const auto& v = j["insets"];
        if (!v.is_array() || v.size() != 4) ctx.Fail("rect insets are [left, bottom, right, top]");
        for (const auto& n : v)
            if (!n.is_number()) ctx.Fail("rect insets are [left, bottom, right, top]");
        const float l = v[0].get<float>(), b = v[1].get<float>(), rt = v[2].get<float>(), t = v[3].get<float>();
        // Insets replace whatever "size" and "pos" set. The parent's size is not needed, because
        // both fields are relative to the anchor box: left 10 and right 30 with pivot 0.5 give a
        // sizeDelta.x of -40 and an anchoredPosition.x of -10. In a stretched parent 200 wide that
        // is 160 wide, its centre 10 left of the middle.
        r.sizeDelta = {-(l + rt), -(b + t)};
        r.anchoredPosition = {Lerp(l, -rt, r.pivot.x), Lerp(b, -t, r.pivot.y)};
    }
}

void ReadComponent(const json& j, Object& o, LoadContext& ctx) {
    // Messages name the object alone until a field is being read; then the place also holds the
    // type and the field.
    ctx.SetPlace(&o, "");
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) ctx.Fail("a component is {\"type\": name, ...}");
    const std::string typeName = j["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) ctx.Fail("unknown component type '" + typeName + "'");
    // Checked before adding, because AddComponent would return the component already there and
    // this entry would quietly overwrite its fields. It also stops a node from listing such a
    // component again when its template already brought one.
    if (type->onePerObject)
        for (const auto& existing : o.Components())
            if (existing->Type() == type) ctx.Fail("a second " + typeName + "; an object has at most one");
    // The component is on its object before any field is read, so a field reader works on one that
    // has its owner. Fields absent from the file keep the values the component was created with.
    Component* c = o.AddComponent(ComponentRegistry::Instance().Create(*type));
    for (const auto& [key, v] : j.items()) {
        if (key == "type") continue;
        if (key == "enabled") {
            if (!v.is_boolean()) ctx.Fail("enabled is true or false");
            c->SetEnabled(v.get<bool>());
            continue;
        }
        auto f = type->fields.find(key);
        if (f == type->fields.end()) ctx.Fail("unknown field '" + key + "' of " + typeName);
        ctx.SetPlace(&o, typeName + "." + key);
        f->second.read(*c, v, ctx);
        ctx.SetPlace(&o, "");
    }
}

std::unique_ptr<Object> BuildObject(const json& node, Object* parent, LoadContext& ctx, int depth);

// Applies a node's keys to an object that already exists, which lets BuildObject call it twice:
// once with a template's keys, once with the node's own. Single values are overwritten the second
// time, while components and children are added to those already there. As keys come sorted,
// children are built before the object's components are read, wherever they stand in the file.
void FillObject(const json& node, Object& o, LoadContext& ctx, int depth) {
    for (const auto& [key, v] : node.items()) {
        // Reset for each key, since reading components or children moves the place to other
        // objects.
        ctx.SetPlace(&o, "");
        if (key == "name" || key == "template") continue;
        if (key == "active") {
            if (!v.is_boolean()) ctx.Fail("active is true or false");
            o.SetActive(v.get<bool>());
        } else if (key == "sortOrder") {
            // This also rejects a template with a sortOrder when a node below another object
            // copies it, because the copy already has its parent by then.
            if (o.Parent()) ctx.Fail("sortOrder orders root objects; this object is not one");
            // The range is tested on the wide type, since converting a larger number straight to
            // int would change its value.
            if (!v.is_number_integer() || v.get<long long>() < INT32_MIN || v.get<long long>() > INT32_MAX)
                ctx.Fail("sortOrder is an integer");
            o.SetSortOrder(v.get<int>());
        } else if (key == "rect") {
            ReadRect(v, o.Rect(), ctx);
        } else if (key == "components") {
            if (!v.is_array()) ctx.Fail("components is a list");
            for (const auto& c : v) ReadComponent(c, o, ctx);
        } else if (key == "children") {
            if (!v.is_array()) ctx.Fail("children is a list");
            // The result is null and can be dropped: with a parent given, BuildObject has already
            // handed the child over.
            for (const auto& ch : v) BuildObject(ch, &o, ctx, depth + 1);
        } else {
            ctx.Fail("unknown key '" + key + "'");
        }
    }
}

// Puts back the file being read once the objects of an included file are built.
class SourceScope {
public:
    SourceScope(LoadContext& ctx, const json& node) : ctx_(ctx), saved_(ctx.Source()) {
        // Only the top node of an included file is in the map; nodes below it simply inherit the
        // source set here. The destructor restores the previous one, also when an error unwinds,
        // so the next sibling is reported under the right file.
        if (auto it = ctx.includedFrom.find(&node); it != ctx.includedFrom.end()) ctx.SetSource(it->second);
    }
    ~SourceScope() { ctx_.SetSource(std::move(saved_)); }
    SourceScope(const SourceScope&) = delete;
    SourceScope& operator=(const SourceScope&) = delete;

private:
    LoadContext& ctx_;
    std::string saved_;
};

// Returns the new object only when there is no parent; otherwise the parent owns it and the result
// is null.
std::unique_ptr<Object> BuildObject(const json& node, Object* parent, LoadContext& ctx, int depth) {
    // Roots are depth 0, so 65 levels are allowed. The count carries on into template copies, so a
    // template that holds itself among its children ends here with an error instead of recursing
    // forever.
    if (depth > 64) ctx.Fail("objects are nested too deeply");
    const SourceScope scope(ctx, node);
    // The includes of a scene have been replaced before building starts, so one met here comes
    // from somewhere else, such as a template. Testing it before the name gives the more precise
    // message.
    if (node.is_object() && node.contains("include")) {
        ctx.SetPlace(parent, "");
        ctx.Fail("only scene files include other files");
    }
    if (!node.is_object() || !node.contains("name") || !node["name"].is_string()) {
        ctx.SetPlace(parent, "");
        ctx.Fail("every object needs a \"name\"");
    }
    auto owned = std::make_unique<Object>(node["name"].get<std::string>());
    Object* o = owned.get();
    // Joined to the parent before it is filled, because the sortOrder check asks for the parent
    // and messages can then give the full place.
    if (parent) parent->AddChild(std::move(owned));
    ctx.SetPlace(o, "");
    if (node.contains("template")) {
        // A copy of a template, renamed and then changed by this node's own keys.
        const auto& t = node["template"];
        if (!t.is_string()) ctx.Fail("template is a resource name");
        TemplatePtr tp = ctx.GetResources().LoadTemplate(t.get<std::string>());
        if (!tp) ctx.Fail("no template resource '" + t.get<std::string>() + "'");
        // The copy gets a context of its own, with the template's source and document and this
        // object as sole root, so messages and deferred work refer to the template and not to the
        // file using it.
        LoadContext inner(tp->source, ctx.GetResources(), ctx.GetScene());
        inner.isTemplate = true;
        inner.document = tp->node;
        inner.documentOwner = tp->document;
        inner.fileRoots = {o};
        json copy = *tp->node;
        copy.erase("name");
        FillObject(copy, *o, inner, depth);
        // Runs before the node's own keys are applied, so the template's deferred work sees the
        // copy as the template describes it, without this node's changes or extra children.
        inner.RunDeferred();
    }
    FillObject(node, *o, ctx, depth);
    return parent ? nullptr : std::move(owned);
}

// Replaces every {"include": NAME} entry of the object lists of a scene document with the
// object its file holds, in place, so that the rest of the loader reads one document. Lists
// are never resized here, so the addresses it records stay valid.
class IncludeReader {
public:
    IncludeReader(const Resources& resources, LoadContext& ctx) : scenesDir_(resources.AssetsDir() / "Scenes"), ctx_(ctx) {}

    void ReadScene(json& doc, const std::filesystem::path& file) {
        open_.push_back(Canonical(file));
        ReadList(doc["objects"], ctx_.Source(), "");
        open_.pop_back();
    }

private:
    // Brings different spellings of one file to the same path, so the folder and cycle tests can
    // compare paths directly. If the file system reports an error, the path is only tidied as
    // text.
    static std::filesystem::path Canonical(const std::filesystem::path& p) {
        std::error_code ec;
        auto c = std::filesystem::weakly_canonical(p, ec);
        return ec ? p.lexically_normal() : c;
    }

    [[noreturn]] static void Fail(const std::string& source, const std::string& parentPath, const std::string& message) {
        throw LoadError(source + ": " + (parentPath.empty() ? std::string("the object list") : "object '" + parentPath + "'") + ": " +
                        message);
    }

    void ReadList(json& list, const std::string& source, const std::string& parentPath) {
        if (!list.is_array()) return;  // the builder reports the wrong shape, with its place
        for (json& entry : list) ReadEntry(entry, source, parentPath);
    }

    // Replaces an include by the content of its file, then goes down into the children. The entry
    // is overwritten in place, so its address stays the key under which the builder finds its
    // source.
    void ReadEntry(json& entry, const std::string& source, const std::string& parentPath) {
        if (!entry.is_object()) return;
        std::string entrySource = source;
        std::size_t opened = 0;
        // A loop, because an included file may itself be nothing but an include. If A holds only
        // an include of B, the entry ends up as B's object, two files are open and the source is
        // B.
        while (entry.is_object() && entry.contains("include")) {
            const json& name = entry["include"];
            if (!name.is_string() || entry.size() != 1) Fail(entrySource, parentPath, "an include is {\"include\": \"Folder/Name\"} and nothing else");
            // Copied out, because the reference points into the entry that is overwritten below.
            const std::string n = name.get<std::string>();
            const std::filesystem::path file = scenesDir_ / (n + ".json");
            const auto canonical = Canonical(file);
            const auto root = Canonical(scenesDir_);
            // Compares whole path parts: the file lies inside only if all parts of the Scenes
            // folder were matched, so a neighbouring folder named "Scenes2" fails at its last
            // part.
            const auto [rootEnd, inside] = std::mismatch(root.begin(), root.end(), canonical.begin(), canonical.end());
            if (!Resources::IsSafeName(n) || rootEnd != root.end())
                Fail(entrySource, parentPath, "include '" + n + "' would leave the Scenes folder");
            const std::string includedSource = "Scenes/" + n + ".json";
            // Only files still open count, so one file may be included several times side by side;
            // it is refused only inside itself. The scene file is on the list too and cannot
            // include itself.
            if (std::find(open_.begin(), open_.end(), canonical) != open_.end())
                Fail(entrySource, parentPath, "include '" + n + "' is a cycle: " + includedSource + " is already being read");
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) Fail(entrySource, parentPath, "include '" + n + "': no file " + includedSource);
            entry = ParseJsonFile(file, includedSource);
            if (!entry.is_object()) throw LoadError(includedSource + ": an included file holds one object definition");
            open_.push_back(canonical);
            ++opened;
            entrySource = includedSource;
        }
        // Recorded only when an include was followed; other nodes take the source of the node
        // above them.
        if (entrySource != source) ctx_.includedFrom[&entry] = entrySource;
        // The builder reports a missing or wrong name; here it only labels messages.
        const std::string name = entry.contains("name") && entry["name"].is_string() ? entry["name"].get<std::string>() : "?";
        const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        if (entry.contains("children")) ReadList(entry["children"], entrySource, path);
        // Closes all files this entry opened, a whole chain at once, but only after its children
        // have been read, since these must still see them as open.
        open_.resize(open_.size() - opened);
    }

    std::filesystem::path scenesDir_;
    LoadContext& ctx_;
    std::vector<std::filesystem::path> open_;  // the files being read, outermost first
};

}  // namespace

// Throws on a bad file. Everything up to RunDeferred works on objects outside the scene, so an
// error there comes before beforeAttach is called and leaves the scene's roots and name as they
// were.
void SceneLoader::LoadInto(Scene& scene, Resources& resources, const std::string& sceneName,
                           const std::function<void()>& beforeAttach) {
    const std::filesystem::path file = resources.ScenePath(sceneName);
    const std::string source = "Scenes/" + file.filename().string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) throw LoadError(source + ": no such scene file");
    auto doc = std::make_shared<json>(ParseJsonFile(file, source));
    LoadContext ctx(source, resources, &scene);
    ctx.documentSource = source;
    // Must come before the include pass, which indexes "objects" without checking the document's
    // shape.
    if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array())
        throw LoadError(source + ": a scene file is {\"name\": ..., \"objects\": [...]}");
    // The name may be left out, but one that is given has to match the name the scene is loaded
    // by.
    if (doc->contains("name") && (!(*doc)["name"].is_string() || (*doc)["name"].get<std::string>() != sceneName))
        throw LoadError(source + ": \"name\" is the scene's name, '" + sceneName + "', as it is loaded");
    IncludeReader(resources, ctx).ReadScene(*doc, file);
    ctx.document = doc.get();
    ctx.documentOwner = doc;
    std::vector<std::unique_ptr<Object>> roots;
    for (const auto& node : (*doc)["objects"]) {
        roots.push_back(BuildObject(node, nullptr, ctx, 0));
        ctx.fileRoots.push_back(roots.back().get());
    }
    // Waits until all roots are built and listed, so deferred work can reach objects that come
    // later in the file than the one that asked for it.
    ctx.RunDeferred();
    if (beforeAttach) beforeAttach();
    // Named before the roots are added, so creation steps already see the new scene's name.
    scene.SetName(sceneName);
    scene.AddRoots(std::move(roots));
}

Object* SceneLoader::Instantiate(const Template& t, Object* parent, Scene& scene, Resources& resources) {
    LoadContext ctx(t.source, resources, &scene);
    ctx.isTemplate = true;
    ctx.document = t.node;
    ctx.documentOwner = t.document;
    // Built without a parent even when one is given, so a sortOrder on the template's root is
    // accepted here and the depth count starts again at 0.
    auto root = BuildObject(*t.node, nullptr, ctx, 0);
    ctx.fileRoots = {root.get()};
    // Done before the copy joins the parent or the scene, so its creation steps run with the
    // deferred work finished. The returned pointer is not owning; the parent or the scene holds
    // the object.
    ctx.RunDeferred();
    if (parent) return parent->AddChild(std::move(root));
    return scene.AddRoot(std::move(root));
}

}  // namespace engine
