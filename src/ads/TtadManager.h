#pragma once
// The bridge to the main ad network of the game's host activity. It names its own object to
// the host, so that the host's callbacks (`TestBackCall`, `skip`) come back here, and it
// watches the back key: a second press within 1.5 s quits.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/ContentData.h"
#include "platform/host/HostBridge.h"
#include "platform/scene/Component.h"
#include "platform/time/Routines.h"

namespace casebook {

class TtadManager : public engine::Component {
public:
    static constexpr std::string_view kHostClass = "com.tovrel.csjad.MainActivity";
    static constexpr float kRewardDelay = 0.8f, kRectDelay = 1.0f, kQuitWindow = 1.5f;
    static constexpr const char* kQuitToast = "再次按下返回退出!";

    std::optional<engine::HostObject> jo;
    std::function<void()> backCall;
    // Slot settings, handed to the host in this order by "Init". "0" is a slot the game does
    // not use; the ids themselves come from the scene.
    std::string appid;
    std::string splash = "0";
    std::string bannerId_600_500;
    std::string bannerId_600_90;
    std::string interaction_Id = "0";
    std::string information_Id = "0";
    std::string reward_video_Id_H = "0";
    std::string reward_video_Id_V;
    std::string fullScreen_video_Id_H = "0";
    std::string fullScreen_video_Id_V = "0";
    int escapeTimes = 0;
    float scale = 0;

    void Start() override;
    void Update() override;

    void LoadBannerFK();
    void LoadReward();
    void BannerBtnClick();
    void BannerHidden();
    void BannerBtnClickFK();
    void BannerHiddenFK();
    void ShowRewardADClick(std::function<void()> action);
    void MakeToast(const std::string& toast);
    void ShowSplash();
    void LoadBanner();
    void LoadInteraction();
    void InteractionBtnClick();
    void LoadInformation();
    void ShowInformation2();
    void HideInformation2();
    void inInformation();
    void InfoHidden();

    // Callbacks from the host.
    void TestBackCall();
    void skip();

    engine::Routine Wait();
    engine::Routine Delety(std::function<void()> action, float timer);

private:
    // One instance call on the host, then its log line; nothing at all without a host.
    // Returns whether the call went out.
    bool Request(std::string_view method, const engine::HostArgs& args = {}, std::string_view logLine = {});

    // Bumped to stop the running Wait routines: a stopped one leaves escapeTimes alone.
    int waitEpoch_ = 0;
};

}  // namespace casebook
