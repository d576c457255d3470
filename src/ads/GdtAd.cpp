/*
 * Forwards ad requests by method name to the host's running activity. Start fetches that activity
 * once into jo, and the other requests reuse it through HostRequest, which drops them while jo is
 * empty. ShowReward keeps an action that TestBackCall later runs.
 */
#include "ads/GdtAd.h"

#include "ads/HostRequest.h"
#include "platform/Runtime.h"
#include "platform/services/Log.h"

namespace casebook {

void GdtAd::Start() {
    jc = &engine::Runtime::Current().GetHost();
    jo = jc->CurrentActivity();
    // The empty log text keeps this call out of the debug log.
    HostRequest(jo, "Init", {App_ID, Banner_ID, Inters_ID, Video_ID, Native_ID}, {});
    Invoke("InitBanner", kBannerDelay, [this] { InitBanner(); });
}

void GdtAd::InitBanner() { HostRequest(jo, "InitBanner", {}, "ad InitBanner"); }
void GdtAd::ShowBanner() { HostRequest(jo, "ShowBanner", {}, "ad ShowBanner"); }
void GdtAd::HidBanner() { HostRequest(jo, "HidBanner", {}, "ad HidBanner"); }
void GdtAd::InitInters() { HostRequest(jo, "InitInters", {}, "ad InitInters"); }
void GdtAd::ShowInters() { HostRequest(jo, "ShowInters", {}, "ad ShowInters"); }
void GdtAd::InitNative() { HostRequest(jo, "InitNative", {}, "ad InitNative"); }
void GdtAd::ShowNative() { HostRequest(jo, "ShowNative", {}, "ad ShowNative"); }
void GdtAd::HidNative() { HostRequest(jo, "HidNative", {}, "ad HidNative"); }
void GdtAd::InitRward() { HostRequest(jo, "InitRward", {Name()}, "ad InitRward"); }

void GdtAd::ShowReward(std::function<void()> back) {
    if (!jo) return;
    // Stored before the call, so a callback arriving during it finds the action; a newer request
    // replaces an unpaid one.
    backCall = std::move(back);
    HostRequest(jo, "ShowReward", {}, "ad ShowReward");
}

void GdtAd::TestBackCall() {
    if (!backCall) return;
    // One reward per video: a repeated or late callback must not credit it again.
    auto action = std::move(backCall);
    // A moved-from std::function has no guaranteed state, so it is emptied explicitly, before the
    // action can store a new one.
    backCall = nullptr;
    action();
    engine::Log::Debug("激励视频回调");
}

}  // namespace casebook
