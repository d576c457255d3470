/*
 * Passes banner, reward video and toast calls on to the bridge in `ttadManager`. With no bridge
 * set they do nothing, so a reward callback handed over then is dropped without running. The two
 * register calls store their completion handlers in this object, apart from the callback that a
 * reward video takes to the bridge.
 */
#include "ads/AdmobInterface.h"

#include "platform/Runtime.h"
#include "platform/services/Log.h"

namespace casebook {

void AdmobInterface::Awake() {
    // The first object to wake claims the empty `instance`; a later one finds another there and
    // destroys its own object, while a repeated call on the holder changes nothing.
    if (!instance) {
        instance = this;
        engine::Runtime::Current().KeepAcrossLoads(GetObject());
    } else if (instance.get() != this) {
        // The first facade keeps the bridge its scene set; the host's callbacks go there.
        engine::Runtime::Current().Destroy(GetObject());
    }
}

void AdmobInterface::ShowBanner() {
    if (TtadManager* t = ttadManager.get()) t->BannerBtnClick();
}

void AdmobInterface::HideBanner() {
    if (TtadManager* t = ttadManager.get()) t->BannerHidden();
}

void AdmobInterface::ShowRect() {
    if (TtadManager* t = ttadManager.get()) t->BannerBtnClickFK();
}

void AdmobInterface::HiddenShowRect() {
    if (TtadManager* t = ttadManager.get()) t->BannerHiddenFK();
}

void AdmobInterface::ShowRewardVideo(std::function<void()> mback) {
    if (TtadManager* t = ttadManager.get()) t->ShowRewardADClick(std::move(mback));
}

void AdmobInterface::MakeToast(const std::string& toast) {
    if (TtadManager* t = ttadManager.get()) t->MakeToast(toast);
}

void AdmobInterface::RegisterEvent(std::function<void()> OnCompleted, std::function<void()>) {
    OnCompletedRewardVideo = std::move(OnCompleted);
    // Clearing this keeps a failure handler set earlier from outliving the registration it
    // belonged to.
    OnFailedRewardVideo = nullptr;
}

void AdmobInterface::RegisterEventFullScreen(std::function<void()> OnCompleted, std::function<void()>) {
    OnCompletedFullScreen = std::move(OnCompleted);
}

// The host's networks offer no interstitial through the facade; these stay for the scene's controls.
void AdmobInterface::ShowInterstitialIE() {}
void AdmobInterface::RemoveBanner() {}
void AdmobInterface::onInterstitialEvent(const std::string&, const std::string&) { engine::Log::Debug("onInterstitialEvent"); }
void AdmobInterface::onRewardedVideoEvent(const std::string&, const std::string&) {}

engine::Routine AdmobInterface::ShowMask() { co_await engine::Wait{4}; }

}  // namespace casebook
