/*
 * Gathers the running game's state into one JSON object and writes it to disk. DumpState lays the
 * scene out first, then copies the clock, the store, the host calls, the analytics events and the
 * log before walking the scene objects, and finally lets a registered extension add to the result.
 * WriteDump calls it, turns the object into indented text and swaps the finished file into place.
 * Failures to write or rename surface as exceptions that name the target file.
 */
#include "app/Dump.h"

#include <fstream>
#include <stdexcept>

#include "app/Setup.h"
#include "platform/Runtime.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/VisibilityGroup.h"

namespace casebook {

using nlohmann::json;

namespace {

// A host argument is a string or a 32-bit integer, and each keeps its own JSON type. A further
// type added to HostArg would make std::get throw here until it has a branch.
json HostArgJson(const engine::HostArg& a) {
    if (const auto* s = std::get_if<std::string>(&a)) return *s;
    return std::get<std::int32_t>(a);
}

}  // namespace

json DumpState(engine::Runtime& rt) {
    // Layout comes before anything is read, so that the rectangles below match the current state
    // of the scene.
    rt.Layout();
    json out = json::object();
    out["scene"] = rt.ActiveSceneName();
    out["time"] = rt.GetClock().Time();
    out["frame"] = rt.GetClock().Frame();

    json store = json::object();
    for (const auto& e : rt.GetStore().Entries()) {
        // Numbers stay numbers: a stored integer 3 is written as 3, a stored string "3" as "3".
        if (const auto* i = std::get_if<std::int32_t>(&e.value)) store[e.key] = *i;
        else store[e.key] = std::get<std::string>(e.value);
    }
    out["store"] = store;

    json calls = json::array();
    for (const auto& c : rt.GetHost().Calls()) {
        // A call is one flat array, the method name first and its arguments after it in order, for
        // example ["Show", "text", 2].
        json call = json::array({c.method});
        for (const auto& a : c.args) call.push_back(HostArgJson(a));
        calls.push_back(call);
    }
    out["hostCalls"] = calls;

    json events = json::array();
    for (const auto& e : rt.GetAnalytics().Events()) events.push_back(json::array({e.kind, e.name, e.params}));
    out["analytics"] = events;

    json log = json::array();
    for (const auto& l : engine::Log::Lines()) log.push_back(json::array({engine::Log::LevelName(l.level), l.text}));
    out["log"] = log;
    out["logDropped"] = engine::Log::Dropped();

    const float scale = engine::Canvas::MainScale(rt.GetScene());
    json objects = json::array();
    rt.GetScene().ForEachObject([&](engine::Object& o) {
        // Inactive and dying objects are left out altogether, whereas a fully transparent one is
        // listed with visible false.
        if (!o.ActiveInHierarchy() || o.PendingDestroy()) return;
        const engine::Bounds b = o.Rect().WorldBounds();
        // Seen by the player: no visibility group above it is fully transparent.
        bool visible = true;
        // The walk starts at the object itself, so its own group counts too. Any alpha above zero,
        // even 0.01, leaves it visible.
        for (const engine::Object* p = &o; p && visible; p = p->Parent())
            if (const auto* g = p->GetComponent<engine::VisibilityGroup>(); g && g->alpha <= 0) visible = false;
        // Dividing by the canvas scale gives design units: at scale 0.5 a world width of 540 is
        // written as 1080. Script taps multiply by the same scale, so a point taken from a dump
        // can be tapped as it is.
        json entry = {{"path", o.Path()}, {"rect", {b.x / scale, b.y / scale, b.w / scale, b.h / scale}}, {"visible", visible}};
        if (auto* t = o.GetComponent<engine::Text>()) entry["text"] = t->GetText();
        objects.push_back(std::move(entry));
    });
    out["objects"] = objects;

    if (const auto& ext = GetDumpExtension()) ext(out);
    return out;
}

void WriteDump(engine::Runtime& rt, const std::filesystem::path& file) {
    // With the replace handler, text that is not valid UTF-8 gets replacement characters instead
    // of making the whole dump throw.
    const std::string text = DumpState(rt).dump(2, ' ', false, json::error_handler_t::replace) + "\n";
    std::error_code ec;
    // An error here is not reported by itself: without the folder the stream cannot open, and the
    // write below throws.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // Written beside and renamed, so a reader never sees half a dump.
    const auto tmp = std::filesystem::path(file.string() + ".part");
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        // The explicit flush brings out errors, such as a full disk, that the stream's destructor
        // would swallow. The enclosing block closes the file before it is renamed.
        if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush())
            throw std::runtime_error(file.string() + ": cannot write the dump");
    }
    std::filesystem::rename(tmp, file, ec);
    if (ec) throw std::runtime_error(file.string() + ": cannot write the dump (" + ec.message() + ")");
}

}  // namespace casebook
