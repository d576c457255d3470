#pragma once
// A small scene with the ad facade's root (facade, main bridge, second bridge) and a canvas,
// run on a fresh engine with the recording desktop host (or none).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/Setup.h"
#include "platform/PlatformTestSupport.h"
#include "platform/Runtime.h"
#include "platform/host/DesktopHost.h"
#include "platform/services/Log.h"

namespace adstest {

using engine::HostArgs;

// The ids the test scenes hand the bridges; what the host must get back from "Init".
inline const std::vector<std::string> kMainSlots = {"5283047",   "0", "948216375", "948216402", "0",
                                                    "0",         "0", "948216519", "0",         "0"};
inline const std::vector<std::string> kSecondSlots = {"1110842396", "7031583914260857", "0", "0", "0"};

// The facade's root as the main scene has it: the facade, and each bridge on an object of
// its own below it, which is the name the host calls back.
inline std::string AdRoot(const std::string& extraComponents = "") {
    return R"({ "name": "AdmobInterface",
      "components": [
        { "type": "AdmobInterface", "ttadManager": "AdmobInterface/TtadManager", "gdtad": "AdmobInterface/GdtAd" })" +
           extraComponents + R"( ],
      "children": [
        { "name": "TtadManager", "components": [
          { "type": "TtadManager", "appid": "5283047", "bannerId_600_500": "948216375",
            "bannerId_600_90": "948216402", "reward_video_Id_V": "948216519" } ] },
        { "name": "GdtAd", "components": [
          { "type": "GdtAd", "App_ID": "1110842396", "Banner_ID": "7031583914260857" } ] } ] })";
}

inline std::string SceneWith(const std::string& roots) {
    return R"({ "name": "Main", "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas", "referenceWidth": 640, "referenceHeight": 1136 } ] },
      )" + roots + "] }";
}

enum class HostKind { Desktop, None };

class AdsTest : public ::testing::Test {
public:
    AdsTest() { casebook::RegisterAllComponents(); }

    // A fresh engine on the scene text, after its first frame (the start steps).
    void Start(const std::string& scene = SceneWith(AdRoot()), HostKind host = HostKind::Desktop,
               engine::Vec2 screen = {1080, 1920}) {
        rt_.reset();
        engine::Log::SetConsole(false);
        engine::Log::Clear();
        assets_.Scene("Main", scene);
        rt_ = std::make_unique<engine::Runtime>(assets_.Dir());
        if (host == HostKind::Desktop) {
            auto h = std::make_unique<engine::DesktopHost>();
            desktop_ = h.get();
            rt_->SetHost(std::move(h));
        } else {
            desktop_ = nullptr;
            rt_->SetHost(std::make_unique<engine::NoHost>());
        }
        rt_->GetSystem().SetScreenSize(screen);
        rt_->LoadSceneNow("Main");
        Frames(1);
        startedAt_ = rt_->GetClock().Time();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt_->Frame(ptest::kDt);
    }
    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / ptest::kDt))); }
    // Runs frames until this much game time has passed since the start steps ran.
    void Until(double sinceStart) {
        while (rt_->GetClock().Time() - startedAt_ < sinceStart - 1e-6) Frames(1);
    }
    double SinceStart() const { return rt_->GetClock().Time() - startedAt_; }

    engine::Runtime& Rt() { return *rt_; }
    engine::Object* Find(const std::string& path) { return rt_->GetScene().Find(path); }
    template <class T>
    T* Get(const std::string& path) {
        engine::Object* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

    // The host calls made so far, each as its method followed by its arguments in text.
    std::vector<std::vector<std::string>> Calls() const {
        std::vector<std::vector<std::string>> out;
        for (const auto& c : rt_->GetHost().Calls()) {
            std::vector<std::string> call{c.method};
            for (const auto& a : c.args)
                call.push_back(std::holds_alternative<std::string>(a) ? std::get<std::string>(a)
                                                                      : std::to_string(std::get<std::int32_t>(a)));
            out.push_back(std::move(call));
        }
        return out;
    }
    std::vector<std::string> Methods() const {
        std::vector<std::string> out;
        for (const auto& c : rt_->GetHost().Calls()) out.push_back(c.method);
        return out;
    }
    std::size_t CountOf(const std::string& method) const {
        const auto m = Methods();
        return static_cast<std::size_t>(std::count(m.begin(), m.end(), method));
    }
    static std::vector<std::string> Debug() {
        std::vector<std::string> out;
        for (const auto& l : engine::Log::Lines())
            if (l.level == engine::LogLevel::Debug) out.push_back(l.text);
        return out;
    }
    static std::size_t Logged(const std::string& line) {
        const auto d = Debug();
        return static_cast<std::size_t>(std::count(d.begin(), d.end(), line));
    }
    // The host sends a message to the object the game named to it; delivered next frame.
    void HostSends(const std::string& method, const std::string& text = "") {
        const std::string to = rt_->GetHost().CallbackObject();
        ASSERT_FALSE(to.empty()) << "the game named no object to the host";
        rt_->GetHost().SendMessage(to, method, text);
        Frames(1);
    }
    void PressBack() {
        rt_->GetInput().PressKey(engine::Key::Back);
        Frames(1);
    }

    ptest::TempAssets assets_;
    std::unique_ptr<engine::Runtime> rt_;
    engine::DesktopHost* desktop_ = nullptr;
    double startedAt_ = 0;
};

}  // namespace adstest
