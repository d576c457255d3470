// The navigation screens and their entries as scene files name them: their settings and the
// methods that controls of the scene (and the other layers, by name) call.
#include "app/Setup.h"
#include "core/BasePanel.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/QXKaiShiImage.h"
#include "screens/QXLogPanel.h"
#include "screens/QXQuestion.h"
#include "screens/QXSectionPanel.h"
#include "screens/QXSheZhiPanel.h"
#include "screens/QXShowQuestionPanel.h"
#include "screens/QXStage.h"
#include "screens/QXStartGamePanel.h"
#include "screens/QXXuanGuanPanel.h"
#include "screens/QXZhangJie.h"
#include "screens/QXZhangJieStrart.h"

namespace casebook {

// These names are used from two sides, by scene files and by code in other layers that calls a
// method by its string. The compiler checks the member pointer but not such callers, so before a
// string is changed, both the scenes and the code have to be searched for it. Registration must be
// finished before the scene that uses these classes loads.
void RegisterScreens() {
    auto& r = engine::ComponentRegistry::Instance();
    // PlayAni adds to the inherited Show and Hide; a caller that wants the animation can ask for
    // it by name.
    r.Register<QXKaiShiImage>("QXKaiShiImage").Inherit<BasePanel>().Method("PlayAni", &QXKaiShiImage::PlayAni);
    // The three addresses are fields, so a scene can point the buttons elsewhere without a
    // rebuild. MusicOn and MusicOff are registered next to OnMusicBtn, which lets a caller ask for
    // a definite state instead of going through the button handler.
    r.Register<QXStartGamePanel>("QXStartGamePanel")
        .Inherit<BasePanel>()
        .Field("music", &QXStartGamePanel::music)
        .Field("reviewUrl", &QXStartGamePanel::reviewUrl)
        .Field("utextUrl", &QXStartGamePanel::utextUrl)
        .Field("ptextUrl", &QXStartGamePanel::ptextUrl)
        .Method("OnReviewBtn", &QXStartGamePanel::OnReviewBtn)
        .Method("OnMusicBtn", &QXStartGamePanel::OnMusicBtn)
        .Method("OnOpenBtn", &QXStartGamePanel::OnOpenBtn)
        .Method("OnStartBtn", &QXStartGamePanel::OnStartBtn)
        .Method("OnConfigBtn", &QXStartGamePanel::OnConfigBtn)
        .Method("OnUtextBtn", &QXStartGamePanel::OnUtextBtn)
        .Method("OnPtextBtn", &QXStartGamePanel::OnPtextBtn)
        .Method("MusicOn", &QXStartGamePanel::MusicOn)
        .Method("MusicOff", &QXStartGamePanel::MusicOff);
    // AddRigthNum and ChangeRightNum are spelled differently, and both spellings have to be kept
    // by callers.
    r.Register<QXXuanGuanPanel>("QXXuanGuanPanel")
        .Inherit<BasePanel>()
        .Method("AddRigthNum", &QXXuanGuanPanel::AddRigthNum)
        .Method("ChangeRightNum", &QXXuanGuanPanel::ChangeRightNum)
        .Method("OnBackBtn", &QXXuanGuanPanel::OnBackBtn);
    // This entry and those of QXZhangJie and QXQuestion offer one button handler each and do not
    // inherit BasePanel, so they add no Show or Hide.
    r.Register<QXStage>("QXStage").Method("OnContinueBtn", &QXStage::OnContinueBtn);
    r.Register<QXZhangJie>("QXZhangJie").Method("OnSectionBtn", &QXZhangJie::OnSectionBtn);
    // OnCloseBtn is a name of its own beside the inherited Hide, so a control can be wired to
    // either.
    r.Register<QXSectionPanel>("QXSectionPanel").Inherit<BasePanel>().Method("OnCloseBtn", &QXSectionPanel::OnCloseBtn);
    r.Register<QXShowQuestionPanel>("QXShowQuestionPanel")
        .Inherit<BasePanel>()
        .Method("UpdateQuestion", &QXShowQuestionPanel::UpdateQuestion);
    r.Register<QXQuestion>("QXQuestion").Method("OnQuestionBtn", &QXQuestion::OnQuestionBtn);
    // The three Change methods are registered separately, so a caller can update one part without
    // naming the others.
    r.Register<QXZhangJieStrart>("QXZhangJieStrart")
        .Inherit<BasePanel>()
        .Method("ChangeStageStartImage", &QXZhangJieStrart::ChangeStageStartImage)
        .Method("ChangeAllText", &QXZhangJieStrart::ChangeAllText)
        .Method("ChangeContext", &QXZhangJieStrart::ChangeContext);
    // textPrefab, content, LogPanel and dd are links or values the scene supplies; a field renamed
    // here no longer matches scenes that set it under the old name.
    r.Register<QXLogPanel>("QXLogPanel")
        .Inherit<BasePanel>()
        .Field("textPrefab", &QXLogPanel::textPrefab)
        .Field("content", &QXLogPanel::content)
        .Field("LogPanel", &QXLogPanel::LogPanel)
        .Field("dd", &QXLogPanel::dd)
        .Method("OnCloseBtn", &QXLogPanel::OnCloseBtn);
    // OnCloseBtn, ClosePanel and CloseAds are three distinct names for three members, and existing
    // callers may hold any of them, so none can stand in for another. The leading underscore and
    // the spelling of _GameIamge are part of the name a scene has to give.
    r.Register<QXSheZhiPanel>("QXSheZhiPanel")
        .Inherit<BasePanel>()
        .Field("music", &QXSheZhiPanel::music)
        .Field("_GameIamge", &QXSheZhiPanel::_GameIamge)
        .Field("asound", &QXSheZhiPanel::asound)
        .Field("sd", &QXSheZhiPanel::sd)
        .Method("OnShareBtn", &QXSheZhiPanel::OnShareBtn)
        .Method("OnMusicBtn", &QXSheZhiPanel::OnMusicBtn)
        .Method("OnCloseBtn", &QXSheZhiPanel::OnCloseBtn)
        .Method("Con_sound", &QXSheZhiPanel::Con_sound)
        .Method("ChangeCn", &QXSheZhiPanel::ChangeCn)
        .Method("ChangeEn", &QXSheZhiPanel::ChangeEn)
        .Method("OnChangeClickWay", &QXSheZhiPanel::OnChangeClickWay)
        .Method("ClosePanel", &QXSheZhiPanel::ClosePanel)
        .Method("CloseAds", &QXSheZhiPanel::CloseAds)
        .Method("MusicOn", &QXSheZhiPanel::MusicOn)
        .Method("MusicOff", &QXSheZhiPanel::MusicOff);
}

}  // namespace casebook
