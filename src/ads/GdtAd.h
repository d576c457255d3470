#pragma once
// The bridge to the host's second ad network, reached through the running activity. Nothing
// in the game calls it; controls of the scene and the host do.
#include <functional>
#include <optional>
#include <string>

#include "platform/host/HostBridge.h"
#include "platform/scene/Component.h"

namespace casebook {

class GdtAd : public engine::Component {
public:
    static constexpr float kBannerDelay = 0.3f;

    // The engine's side of the host, through which the running activity is found.
    engine::HostBridge* jc = nullptr;
    std::optional<engine::HostObject> jo;
    std::function<void()> backCall;
    std::string App_ID;
    std::string Banner_ID;
    std::string Inters_ID = "0";
    std::string Video_ID = "0";
    std::string Native_ID = "0";

    void Start() override;

    void InitBanner();
    void ShowBanner();
    void HidBanner();
    void InitInters();
    void ShowInters();
    void InitNative();
    void ShowNative();
    void HidNative();
    void InitRward();
    void ShowReward(std::function<void()> back);

    // The host's reward callback.
    void TestBackCall();
};

}  // namespace casebook
