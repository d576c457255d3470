// The ad and host-service classes as scene files name them: their settings and the methods
// that controls of the scene and the host's messages may call.
#include "ads/Ad2Panel.h"
#include "ads/AdmobInterface.h"
#include "ads/AnalyticsSetup.h"
#include "ads/GdtAd.h"
#include "ads/Inter.h"
#include "ads/NetConnect.h"
#include "ads/RcommendPanel.h"
#include "ads/ReviewPanel.h"
#include "ads/TtadManager.h"
#include "app/Setup.h"
#include "core/BasePanel.h"
#include "platform/scene/ComponentRegistry.h"

namespace casebook {

// An entry ties a string to a C++ member through a member pointer, so the two may differ: a member
// can be renamed in C++ without touching the scenes as long as its string stays. Changing a string
// breaks the scenes and messages that use it, and a member left out here cannot be reached by name
// through these entries. The function has to run before the main scene loads, because the scene
// refers to the classes by these names.
void RegisterAds() {
    auto& r = engine::ComponentRegistry::Instance();

    // The ids are fields, so a scene can carry its own values without a rebuild. Method names with
    // and without the FK ending lead to separate members: BannerHidden and BannerHiddenFK are not
    // aliases, and a control wired to one does not reach the other.
    r.Register<TtadManager>("TtadManager")
        .Field("appid", &TtadManager::appid)
        .Field("splash", &TtadManager::splash)
        .Field("bannerId_600_500", &TtadManager::bannerId_600_500)
        .Field("bannerId_600_90", &TtadManager::bannerId_600_90)
        .Field("interaction_Id", &TtadManager::interaction_Id)
        .Field("information_Id", &TtadManager::information_Id)
        .Field("reward_video_Id_H", &TtadManager::reward_video_Id_H)
        .Field("reward_video_Id_V", &TtadManager::reward_video_Id_V)
        .Field("fullScreen_video_Id_H", &TtadManager::fullScreen_video_Id_H)
        .Field("fullScreen_video_Id_V", &TtadManager::fullScreen_video_Id_V)
        .Method("LoadBannerFK", &TtadManager::LoadBannerFK)
        .Method("LoadReward", &TtadManager::LoadReward)
        .Method("BannerBtnClick", &TtadManager::BannerBtnClick)
        .Method("BannerHidden", &TtadManager::BannerHidden)
        .Method("BannerBtnClickFK", &TtadManager::BannerBtnClickFK)
        .Method("BannerHiddenFK", &TtadManager::BannerHiddenFK)
        .Method("MakeToast", &TtadManager::MakeToast)
        .Method("ShowSplash", &TtadManager::ShowSplash)
        .Method("LoadBanner", &TtadManager::LoadBanner)
        .Method("LoadInteraction", &TtadManager::LoadInteraction)
        .Method("InteractionBtnClick", &TtadManager::InteractionBtnClick)
        .Method("LoadInformation", &TtadManager::LoadInformation)
        .Method("ShowInformation2", &TtadManager::ShowInformation2)
        .Method("HideInformation2", &TtadManager::HideInformation2)
        .Method("inInformation", &TtadManager::inInformation)
        .Method("InfoHidden", &TtadManager::InfoHidden)
        .Method("TestBackCall", &TtadManager::TestBackCall)
        .Method("skip", &TtadManager::skip);

    // Some names recur in other entries, such as ShowBanner in AdmobInterface and TestBackCall in
    // TtadManager. Each entry hands over its own class's member, so a method name has a meaning
    // only together with the component it is sent to. Spellings such as HidBanner and InitRward
    // are the ones callers have to use.
    r.Register<GdtAd>("GdtAd")
        .Field("App_ID", &GdtAd::App_ID)
        .Field("Banner_ID", &GdtAd::Banner_ID)
        .Field("Inters_ID", &GdtAd::Inters_ID)
        .Field("Video_ID", &GdtAd::Video_ID)
        .Field("Native_ID", &GdtAd::Native_ID)
        .Method("InitBanner", &GdtAd::InitBanner)
        .Method("ShowBanner", &GdtAd::ShowBanner)
        .Method("HidBanner", &GdtAd::HidBanner)
        .Method("InitInters", &GdtAd::InitInters)
        .Method("ShowInters", &GdtAd::ShowInters)
        .Method("InitNative", &GdtAd::InitNative)
        .Method("ShowNative", &GdtAd::ShowNative)
        .Method("HidNative", &GdtAd::HidNative)
        .Method("InitRward", &GdtAd::InitRward)
        .Method("TestBackCall", &GdtAd::TestBackCall);

    // The table pairs text with enumerators, so "TOP_LEFT" stands for BannerPosition::TOP_LEFT
    // whatever number the enum gives it. Reordering the enum therefore leaves the names' meaning
    // alone, but a new enumerator needs a row here before a scene can name it.
    r.Register<AdmobInterface>("AdmobInterface")
        .Field("bannerID", &AdmobInterface::bannerID)
        .Field("fullID", &AdmobInterface::fullID)
        .Field("videoID", &AdmobInterface::videoID)
        .Enum("bannerPosition", &AdmobInterface::bannerPosition,
              {{"ABSOLUTE", BannerPosition::ABSOLUTE},
               {"TOP_LEFT", BannerPosition::TOP_LEFT},
               {"TOP_CENTER", BannerPosition::TOP_CENTER},
               {"TOP_RIGHT", BannerPosition::TOP_RIGHT},
               {"MIDDLE_LEFT", BannerPosition::MIDDLE_LEFT},
               {"MIDDLE_CENTER", BannerPosition::MIDDLE_CENTER},
               {"MIDDLE_RIGHT", BannerPosition::MIDDLE_RIGHT},
               {"BOTTOM_LEFT", BannerPosition::BOTTOM_LEFT},
               {"BOTTOM_CENTER", BannerPosition::BOTTOM_CENTER},
               {"BOTTOM_RIGHT", BannerPosition::BOTTOM_RIGHT}})
        .Field("ttadManager", &AdmobInterface::ttadManager)
        .Field("gdtad", &AdmobInterface::gdtad)
        .Field("loadingMask", &AdmobInterface::loadingMask)
        .Method("ShowBanner", &AdmobInterface::ShowBanner)
        .Method("HideBanner", &AdmobInterface::HideBanner)
        .Method("ShowRect", &AdmobInterface::ShowRect)
        .Method("HiddenShowRect", &AdmobInterface::HiddenShowRect)
        .Method("MakeToast", &AdmobInterface::MakeToast)
        .Method("ShowInterstitialIE", &AdmobInterface::ShowInterstitialIE)
        .Method("RemoveBanner", &AdmobInterface::RemoveBanner);

    // Fields without methods: the scene configures this component, and the entry offers controls
    // nothing to call.
    r.Register<AnalyticsSetup>("AnalyticsSetup")
        .Field("appId", &AnalyticsSetup::appId)
        .Field("channelId", &AnalyticsSetup::channelId);

    // Both positions come from scene data, so they can be adjusted there without touching the
    // code.
    r.Register<NetConnect>("NetConnect")
        .Field("startPos", &NetConnect::startPos)
        .Field("endPos", &NetConnect::endPos)
        .Method("ShowRecommend", &NetConnect::ShowRecommend)
        .Method("ShowNotNet", &NetConnect::ShowNotNet);

    // The registered name is as short as the class name, and scenes depend on it just as much as
    // on the longer ones.
    r.Register<Inter>("Inter").Field("notNet", &Inter::notNet);

    // num is a setting as well as a member, so a scene can give it a value other than the class's
    // default.
    r.Register<ReviewPanel>("ReviewPanel")
        .Field("num", &ReviewPanel::num)
        .Method("OnNoThanksBtn", &ReviewPanel::OnNoThanksBtn)
        .Method("OnReviewBtn", &ReviewPanel::OnReviewBtn);
    // Inheriting from BasePanel brings in the Show and Hide that RegisterCore puts on that class,
    // so Close is the one name added here.
    r.Register<RcommendPanel>("RcommendPanel").Inherit<BasePanel>().Method("Close", &RcommendPanel::Close);
    // There is no Inherit here, so this entry offers OnCloseBtn but no Show or Hide.
    r.Register<Ad2Panel>("Ad2Panel").Method("OnCloseBtn", &Ad2Panel::OnCloseBtn);
}

}  // namespace casebook
