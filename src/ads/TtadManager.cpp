#include "ads/TtadManager.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ads/HostRequest.h"
#include "core/GameDataManager.h"
#include "platform/Runtime.h"
#include "platform/services/Log.h"

namespace casebook {

namespace {

constexpr const char* kBannerLine = "ad banner";
constexpr const char* kVideoLine = "ad video";
constexpr const char* kInterLine = "ad inter";

// The shortest text that reads back as the same float ("1", "1.21875").
std::string FloatText(float v) {
    char buf[32];
#if defined(__cpp_lib_to_chars)
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
#else
    // The browser build's C++ library writes no floats with to_chars.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
    return buf;
#endif
}

}  // namespace

bool TtadManager::Request(std::string_view method, const engine::HostArgs& args, std::string_view logLine) {
    return HostRequest(jo, method, args, logLine);
}

void TtadManager::Start() {
    engine::Runtime& rt = engine::Runtime::Current();
    scale = rt.ScreenSize().y / 1920.f;
    engine::Log::Debug(FloatText(scale));
    // The host sends its callbacks to the object named here.
    jo = rt.GetHost().CallStatic(kHostClass, "GetInstance", {Name()});
    Request("Init", {appid, splash, bannerId_600_500, bannerId_600_90, interaction_Id, information_Id, reward_video_Id_H,
                     reward_video_Id_V, fullScreen_video_Id_H, fullScreen_video_Id_V});
    Invoke("LoadBannerFK", kRectDelay, [this] { LoadBannerFK(); });
    Invoke("LoadReward", kRewardDelay, [this] { LoadReward(); });
}

void TtadManager::Update() {
    if (!engine::Runtime::Current().GetInput().GetKeyDown(engine::Key::Back)) return;
    if (escapeTimes == 0 && jo) MakeToast(kQuitToast);
    ++escapeTimes;
    StartRoutine(Wait());
    if (escapeTimes >= 2) {
        ++waitEpoch_;
        engine::Runtime::Current().GetSystem().Quit();
    }
}

engine::Routine TtadManager::Wait() {
    const int epoch = waitEpoch_;
    co_await engine::Wait{kQuitWindow};
    if (epoch == waitEpoch_) escapeTimes = 0;
}

engine::Routine TtadManager::Delety(std::function<void()> action, float timer) {
    co_await engine::Wait{timer};
    if (action) action();
}

void TtadManager::LoadBannerFK() {
    // The sixth number places the rectangle above the screen's bottom, in the host's pixels.
    const auto bottom = static_cast<std::int32_t>(std::trunc(scale * 200));
    Request("Init_Banner600_500", {280, 280, 0, 0, 0, bottom}, kBannerLine);
}

void TtadManager::LoadReward() { Request("Init_VRewardVideo", {Name()}, kVideoLine); }
void TtadManager::BannerBtnClick() { Request("BannerloadExpressAd_600_90", {}, kBannerLine); }
void TtadManager::BannerHidden() { Request("CloseBanner600_90", {}, kBannerLine); }
void TtadManager::BannerBtnClickFK() { Request("BannerloadExpressAd_600_500_custom", {}, kBannerLine); }
void TtadManager::BannerHiddenFK() { Request("CloseBanner600_500_custom", {}, kBannerLine); }

void TtadManager::ShowRewardADClick(std::function<void()> action) {
    // Only the latest request can pay out: the host plays one video at a time.
    if (Request("VRewardVideo", {}, kVideoLine)) backCall = std::move(action);
}

void TtadManager::MakeToast(const std::string& toast) { Request("makeToast", {toast}, {}); }
void TtadManager::ShowSplash() { Request("Splash", {Name()}, "Splash"); }
void TtadManager::LoadBanner() { Request("Init_Banner600_90", {}, kBannerLine); }
void TtadManager::LoadInteraction() { Request("Init_Interaction", {}, kVideoLine); }
void TtadManager::InteractionBtnClick() { Request("InteractionloadAd", {}, kInterLine); }
void TtadManager::LoadInformation() { Request("Init_FkInformation", {}, kInterLine); }
void TtadManager::ShowInformation2() { Request("OkFKInformation_custom", {}, kInterLine); }
void TtadManager::HideInformation2() { Request("CloseFkInformation_custom", {}, kInterLine); }
void TtadManager::inInformation() { Request("OkFKInformation", {}, kInterLine); }
void TtadManager::InfoHidden() { Request("CloseFkInformation", {}, kInterLine); }

void TtadManager::TestBackCall() {
    if (!backCall) return;
    // Taken out before it runs, so that a request the action itself makes stays pending.
    auto action = std::move(backCall);
    backCall = nullptr;
    action();
}

void TtadManager::skip() {
    engine::Runtime& rt = engine::Runtime::Current();
    // The new scene's manager loads every case into the loader's list again.
    GameDataManager::Instance().EmptyCaseList();
    // The game's one scene is the first of the build.
    rt.LoadScene("Main");
}

}  // namespace casebook
