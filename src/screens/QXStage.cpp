/*
 * Fills a case entry with its title, its four fixed section slots and its lock, and opens the
 * section list for it. Init must come first, because it finds the widgets and takes stageId from
 * the object's name. UpdateAllInfo then copies that id to the slots and redraws everything, and
 * both buttons lead to OnContinueBtn.
 */
#include "screens/QXStage.h"

#include <string>

#include "core/UIGameManager.h"
#include "screens/QXSectionPanel.h"
#include "screens/ScreenLinks.h"

namespace casebook {

void QXStage::Init() {
    stageTitle = &FindOrFail<engine::Button>("StageTitle");
    continueBtn = &FindOrFail<engine::Button>("ContinueBtn");
    section1 = &FindOrFail<QXZhangJie>("Section1");
    section2 = &FindOrFail<QXZhangJie>("Section2");
    section3 = &FindOrFail<QXZhangJie>("Section3");
    section4 = &FindOrFail<QXZhangJie>("Section4");
    bg = &FindOrFail("StageTitle/bg");
    continueBtn->onClick.AddListener([this] { OnContinueBtn(); });
    stageTitle->onClick.AddListener([this] { OnContinueBtn(); });
    stageId = IdFromName(*GetObject(), "Stage");
}

void QXStage::UpdateAllInfo() {
    QXZhangJie* slots[] = {section1.get(), section2.get(), section3.get(), section4.get()};
    for (QXZhangJie* slot : slots) slot->stageId = stageId;
    // Title pictures count from 0 and cases from 1: case 2 shows title_1.
    ShowSprite(stageTitle->GetComponent<engine::Image>(), "Texture/stage/title_" + std::to_string(stageId - 1));
    for (QXZhangJie* slot : slots) slot->Init();
    for (QXZhangJie* slot : slots) slot->ChangeSectionInfo();
    OpenTitle();
}

void QXStage::OpenTitle() {
    // Cases 2 and 3 are open from the start; progress never opens case 4 or later.
    const bool open = (stageId == 1 && UIGameManager::Instance().maxJsonId >= 1) || stageId == 2 || stageId == 3;
    // Active exactly while the title cannot be pressed: case 1 shows it with maxJsonId 0 and loses
    // it with 1.
    bg->SetActive(!open);
    stageTitle->interactable = open;
    continueBtn->interactable = open;
}

void QXStage::OnContinueBtn() {
    auto& sections = PanelComponent<QXSectionPanel>(PanelName::SectionPanel, "QXSectionPanel");
    // Has to precede UpdateInfo, which copies it into every entry.
    sections.stageId = stageId;
    UIGameManager& manager = UIGameManager::Instance();
    manager.OpenPanel(PanelName::SectionPanel);
    sections.UpdateInfo(manager.GetSectionNum(stageId));
}

}  // namespace casebook
