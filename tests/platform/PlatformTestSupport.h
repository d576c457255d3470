#pragma once
// What the engine-layer tests share: a throwaway asset folder, a runtime that is current for
// the test's lifetime, probe components that write what the engine did to them into one
// journal, and a painter that keeps what the widgets drew.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/Runtime.h"
#include "platform/render/Painter.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/EngineComponents.h"
#include "platform/scene/Object.h"
#include "platform/services/Log.h"
#include "platform/time/Routines.h"
#include "platform/ui/Graphic.h"

namespace ptest {

namespace fs = std::filesystem;
inline constexpr float kDt = 1.f / 60;

// Everything the probes saw, in order ("Awake:Panel", "Start:Panel", ...).
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

inline std::vector<std::string> ErrorLines() {
    std::vector<std::string> out;
    for (const auto& l : engine::Log::Lines())
        if (l.level == engine::LogLevel::Error) out.push_back(l.text);
    return out;
}

// A folder laid out as assets/ is (Scenes/, Resources/), removed with the test.
class TempAssets {
public:
    TempAssets() {
        std::string pattern = (fs::temp_directory_path() / "casebook-ptest-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        dir_ = pattern;
        fs::create_directories(dir_ / "Scenes");
        fs::create_directories(dir_ / "Resources");
    }
    ~TempAssets() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const fs::path& Dir() const { return dir_; }

    void Write(const std::string& relative, const std::string& text) const {
        const fs::path p = dir_ / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    void Scene(const std::string& name, const std::string& text) const { Write("Scenes/" + name + ".scene.json", text); }
    void Resource(const std::string& name, const std::string& text) const { Write("Resources/" + name, text); }
    // A PNG as far as the engine reads one: the signature and the IHDR size.
    void Png(const std::string& name, int w, int h) const {
        std::string bytes = "\x89PNG\r\n\x1a\n";
        bytes += std::string("\0\0\0\x0d", 4) + "IHDR";
        for (int v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xff);
        bytes += std::string("\x08\x06\0\0\0", 5);
        Resource(name + ".png", bytes);
    }

private:
    fs::path dir_;
};

// Writes every step the engine runs on it into the journal, tagged with its object's name.
class Probe : public engine::Component {
public:
    std::string label;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        if (logUpdates) Note("Update");
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    static inline bool logUpdates = false;

protected:
    void Note(const char* step) { Journal().push_back(std::string(step) + ":" + (label.empty() ? Name() : label)); }
};
// Same probe, other classes, so that they can carry their own start order.
class EarlyProbe : public Probe {};
class LateProbe : public Probe {};

// A creation step that looks for another root of the same file, as a manager finding the
// interface root does.
class RootFinder : public engine::Component {
public:
    std::string look;
    void Awake() override {
        Journal().push_back(std::string("found ") + look + ":" +
                            (engine::Runtime::Current().GetScene().Find(look) ? "yes" : "no"));
    }
};

// Copies its template under its own object in its start step.
class Spawner : public engine::Component {
public:
    engine::TemplatePtr entry;
    int count = 1;
    void Start() override {
        for (int i = 0; i < count; ++i) engine::Runtime::Current().Instantiate(*entry, GetObject());
    }
};

// Every kind of field a scene file can set, and methods to bind.
class Holder : public engine::Component {
public:
    int number = 0;
    float amount = 0;
    bool flag = false;
    std::string word;
    engine::Color tint;
    engine::Vec2 point;
    engine::Ref<engine::Object> target;
    engine::Ref<engine::Graphic> graphic;
    std::vector<engine::Ref<engine::Object>> list;
    engine::TemplatePtr entry;
    engine::Event onFire;
    engine::SpritePtr sprite;

    void Ping() { Journal().push_back("Ping:" + Name()); }
    void Say(const std::string& what) { Journal().push_back("Say:" + Name() + ":" + what); }
};

inline void RegisterTestComponents() {
    static const bool once = [] {
        engine::RegisterEngineComponents();
        auto& r = engine::ComponentRegistry::Instance();
        r.Register<Probe>("Probe").Field("label", &Probe::label);
        r.Register<EarlyProbe>("EarlyProbe").Inherit<Probe>().StartOrder(-10);
        r.Register<LateProbe>("LateProbe").Inherit<Probe>().StartOrder(10);
        r.Register<RootFinder>("RootFinder").Field("look", &RootFinder::look);
        r.Register<Spawner>("Spawner").Field("entry", &Spawner::entry).Field("count", &Spawner::count);
        r.Register<Holder>("Holder")
            .Field("number", &Holder::number)
            .Field("amount", &Holder::amount)
            .Field("flag", &Holder::flag)
            .Field("word", &Holder::word)
            .Field("tint", &Holder::tint)
            .Field("point", &Holder::point)
            .Field("target", &Holder::target)
            .Field("graphic", &Holder::graphic)
            .Field("list", &Holder::list)
            .Field("entry", &Holder::entry)
            .Field("onFire", &Holder::onFire)
            .Field("sprite", &Holder::sprite)
            .Method("Ping", &Holder::Ping)
            .Method("Say", &Holder::Say);
        return true;
    }();
    (void)once;
}

// A test with its own asset folder and a runtime that is current while the test runs.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() : rt_(assets_.Dir()) {
        RegisterTestComponents();
        engine::Log::SetConsole(false);
        engine::Log::Clear();
        Journal().clear();
        Probe::logUpdates = false;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt_.Frame(kDt);
    }
    // Writes a scene file and loads it now; the scene's objects are in place on return.
    void LoadScene(const std::string& text, const std::string& name = "Test") {
        assets_.Scene(name, text);
        rt_.LoadSceneNow(name);
    }
    engine::Object* Find(const std::string& path) { return rt_.GetScene().Find(path); }
    engine::Object* NewRoot(const std::string& name, engine::Vec2 pos = {}, engine::Vec2 size = {100, 100}) {
        auto o = std::make_unique<engine::Object>(name);
        o->Rect().anchoredPosition = pos;
        o->Rect().sizeDelta = size;
        return rt_.GetScene().AddRoot(std::move(o));
    }
    engine::Object* NewChild(engine::Object* parent, const std::string& name, engine::Vec2 pos = {}, engine::Vec2 size = {100, 100}) {
        auto o = std::make_unique<engine::Object>(name);
        o->Rect().anchoredPosition = pos;
        o->Rect().sizeDelta = size;
        return parent->AddChild(std::move(o));
    }
    // One finger down at a screen point, a frame, up at another point, a frame.
    void Tap(engine::Vec2 down, engine::Vec2 up) {
        rt_.GetInput().TouchDown(0, down);
        Frames(1);
        rt_.GetInput().TouchUp(0, up);
        Frames(1);
    }
    void Tap(engine::Vec2 at) { Tap(at, at); }

    TempAssets assets_;
    engine::Runtime rt_;
};

// Keeps what the widgets drew.
class RecordingPainter : public engine::Painter {
public:
    struct Batch {
        const engine::Sprite* sprite;
        std::vector<engine::Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Batch> batches;
    std::vector<engine::TextDrawing> texts;

    engine::Vec2 TargetSize() const override { return {640, 1136}; }
    void SetClip(const std::optional<engine::Bounds>&) override {}
    void DrawTriangles(const engine::Sprite* sprite, std::span<const engine::Vertex> v, std::span<const int> i) override {
        batches.push_back({sprite, {v.begin(), v.end()}, {i.begin(), i.end()}});
    }
    void DrawText(const engine::TextDrawing& t) override { texts.push_back(t); }

    // The area the triangles cover, assuming they do not overlap (a fan or a grid).
    double Area() const {
        double a = 0;
        for (const auto& b : batches)
            for (std::size_t k = 0; k + 2 < b.indices.size(); k += 3) {
                const engine::Vec2 p = b.vertices[b.indices[k]].position, q = b.vertices[b.indices[k + 1]].position,
                                   r = b.vertices[b.indices[k + 2]].position;
                a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2.0;
            }
        return a;
    }
};

}  // namespace ptest
