#pragma once
// The one ad service the screens talk to (through `instance`). It keeps no ad logic: every
// request goes to the main bridge the scene gave it. The facade's object survives scene
// loads, and a facade that a reloaded scene brings along removes itself at once.
#include <functional>
#include <string>

#include "ads/BannerPosition.h"
#include "ads/GdtAd.h"
#include "ads/TtadManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/base/Ref.h"
#include "platform/time/Routines.h"

namespace casebook {

class AdmobInterface : public engine::Component {
public:
    static inline engine::Ref<AdmobInterface> instance;

    std::string bannerID;
    std::string fullID;
    std::string videoID;
    BannerPosition bannerPosition = BannerPosition::ABSOLUTE;
    engine::Ref<TtadManager> ttadManager;
    engine::Ref<GdtAd> gdtad;
    bool IsRewardVideoAvailable = true;
    bool IsVideoAdsAvailable = true;
    bool IsFullScreenAvailable = true;
    bool IsBannerAvailable = false;
    std::function<void()> OnCompletedRewardVideo;
    std::function<void()> OnFailedRewardVideo;
    std::function<void()> OnCompletedFullScreen;
    int AdOnVideo = 0;
    int AdOnFial = 0;
    bool IsRemoveAds = false;
    engine::Routine maskCoroutine;
    engine::Ref<engine::Object> loadingMask;
    bool isFinished = false;

    void Awake() override;

    void ShowBanner();
    void HideBanner();
    void ShowRect();
    void HiddenShowRect();
    // mback runs at most once, when the host reports the reward of this video.
    void ShowRewardVideo(std::function<void()> mback);
    void MakeToast(const std::string& toast);

    void RegisterEvent(std::function<void()> OnCompleted, std::function<void()> OnFailed);
    void RegisterEventFullScreen(std::function<void()> OnCompleted, std::function<void()> OnFailed);
    void ShowInterstitialIE();
    void RemoveBanner();
    void onInterstitialEvent(const std::string& eventName, const std::string& msg);
    void onRewardedVideoEvent(const std::string& eventName, const std::string& msg);
    engine::Object* LoadingMask() const { return loadingMask.get(); }
    engine::Routine ShowMask();
};

}  // namespace casebook
