/*
 * Makes the components of the play screens available to scenes under fixed names, each with the
 * fields a scene may set and the methods that may be called by name. Most of them are panels that
 * build on BasePanel's entry and add their own button handlers; QXYouXiImage and ADRet stand
 * alone. The strings are what scene data relies on, so they have to stay as they are even when the
 * C++ members behind them are renamed.
 */
#include "app/Setup.h"
#include "core/BasePanel.h"
#include "play/ADRet.h"
#include "play/QXBuZhegnQuePanel.h"
#include "play/QXCuoPanel.h"
#include "play/QXDengPanel.h"
#include "play/QXGamePanel.h"
#include "play/QXQuestionPanel.h"
#include "play/QXReSultPanel.h"
#include "play/QXTipPanel.h"
#include "play/QXYouXiImage.h"
#include "play/QXZhengQuePanel.h"
#include "platform/scene/ComponentRegistry.h"

namespace casebook {

void RegisterPlay() {
    auto& r = engine::ComponentRegistry::Instance();
    // Registered without BasePanel, so showing or hiding it by name needs one of its own methods
    // or another component. ChangeImage also exists on QXGamePanel; the two entries point at
    // different members, and a call reaches the one on the component it addresses.
    r.Register<QXYouXiImage>("QXYouXiImage")
        .Field("answerBtn", &QXYouXiImage::answerBtn)
        .Field("sp", &QXYouXiImage::sp)
        .Field("sp2", &QXYouXiImage::sp2)
        .Field("backBtn", &QXYouXiImage::backBtn)
        .Field("Tili", &QXYouXiImage::Tili)
        .Field("tiliTIP", &QXYouXiImage::tiliTIP)
        .Field("butTip", &QXYouXiImage::butTip)
        .Method("tilizhix", &QXYouXiImage::tilizhix)
        .Method("CloseRedPoint", &QXYouXiImage::CloseRedPoint)
        .Method("ChangeImage", &QXYouXiImage::ChangeImage)
        .Method("ChangeClickWay", &QXYouXiImage::ChangeClickWay)
        .Method("OnAnswerBtn", &QXYouXiImage::OnAnswerBtn)
        .Method("guan", &QXYouXiImage::guan)
        .Method("OnTiliClose", &QXYouXiImage::OnTiliClose);
    // TutorialPanel is filled from the scene, so a scene that uses the tutorial has to set it.
    // Show and Hide come from BasePanel and are not repeated among the methods.
    r.Register<QXGamePanel>("QXGamePanel")
        .Inherit<BasePanel>()
        .Field("TutorialPanel", &QXGamePanel::TutorialPanel)
        .Method("OnBackBtn", &QXGamePanel::OnBackBtn)
        .Method("OnHintBtn", &QXGamePanel::OnHintBtn)
        .Method("OnQuestionBtn", &QXGamePanel::OnQuestionBtn)
        .Method("OnConfigBtn", &QXGamePanel::OnConfigBtn)
        .Method("OnLogBtn", &QXGamePanel::OnLogBtn)
        .Method("CloseTutorial", &QXGamePanel::CloseTutorial)
        .Method("ChangeImage", &QXGamePanel::ChangeImage);
    // OnCloseBtn and CloseADS are separate entry points, so a change to one does not reach callers
    // of the other by name.
    r.Register<QXZhengQuePanel>("QXZhengQuePanel")
        .Inherit<BasePanel>()
        .Method("OnCloseBtn", &QXZhengQuePanel::OnCloseBtn)
        .Method("CloseADS", &QXZhengQuePanel::CloseADS);
    // It offers the same two method names as QXZhengQuePanel, bound to this class's own members. A
    // change to how one panel closes has to be made in the other as well if they are to stay
    // alike.
    r.Register<QXBuZhegnQuePanel>("QXBuZhegnQuePanel")
        .Inherit<BasePanel>()
        .Method("OnCloseBtn", &QXBuZhegnQuePanel::OnCloseBtn)
        .Method("CloseADS", &QXBuZhegnQuePanel::CloseADS);
    // OnAnswerBtn and OpenAnswer are both callable by name and lead to different members.
    // UIGameManager registers an OpenAnswer too, so the target component decides which one runs.
    r.Register<QXCuoPanel>("QXCuoPanel")
        .Inherit<BasePanel>()
        .Method("OnAgainst", &QXCuoPanel::OnAgainst)
        .Method("OnListBtn", &QXCuoPanel::OnListBtn)
        .Method("OnAnswerBtn", &QXCuoPanel::OnAnswerBtn)
        .Method("OnShowAdsBtn", &QXCuoPanel::OnShowAdsBtn)
        .Method("OpenAnswer", &QXCuoPanel::OpenAnswer)
        .Method("CloseADS", &QXCuoPanel::CloseADS);
    // ChangeRightImageAndText is listed beside the button handlers so that it, too, can be called
    // by name.
    r.Register<QXReSultPanel>("QXReSultPanel")
        .Inherit<BasePanel>()
        .Method("ChangeRightImageAndText", &QXReSultPanel::ChangeRightImageAndText)
        .Method("OnNextBtn", &QXReSultPanel::OnNextBtn)
        .Method("OnListBtn", &QXReSultPanel::OnListBtn)
        .Method("OnShareBtn", &QXReSultPanel::OnShareBtn);
    r.Register<QXQuestionPanel>("QXQuestionPanel")
        .Inherit<BasePanel>()
        .Method("ChangeInfo", &QXQuestionPanel::ChangeInfo)
        .Method("OnCloseBtn", &QXQuestionPanel::OnCloseBtn);
    // The spelling ChanegeHintInfo is part of the contract: a caller that writes the name
    // differently does not match this entry.
    r.Register<QXTipPanel>("QXTipPanel")
        .Inherit<BasePanel>()
        .Method("ChanegeHintInfo", &QXTipPanel::ChanegeHintInfo)
        .Method("OnCloseBtn", &QXTipPanel::OnCloseBtn);
    // CloseADS is written with capitals here, whereas QXSheZhiPanel registers CloseAds; callers
    // have to use the form of the panel they address.
    r.Register<QXDengPanel>("QXDengPanel")
        .Inherit<BasePanel>()
        .Method("OnCloseBtn", &QXDengPanel::OnCloseBtn)
        .Method("CloseADS", &QXDengPanel::CloseADS);
    // The nao and ti methods are parallel sets with their own open, over and click names, so
    // wiring a control to the wrong set still names a registered method and is easy to overlook.
    r.Register<ADRet>("ADRet")
        .Field("nao", &ADRet::nao)
        .Field("ti", &ADRet::ti)
        .Field("naotxt", &ADRet::naotxt)
        .Field("titxt", &ADRet::titxt)
        .Field("titxtcon", &ADRet::titxtcon)
        .Field("Jia", &ADRet::Jia)
        .Method("naoOpen", &ADRet::naoOpen)
        .Method("naoOver", &ADRet::naoOver)
        .Method("tiOpen", &ADRet::tiOpen)
        .Method("tiOver", &ADRet::tiOver)
        .Method("naoziOnClick", &ADRet::naoziOnClick)
        .Method("tiliOnClick", &ADRet::tiliOnClick);
}

}  // namespace casebook
