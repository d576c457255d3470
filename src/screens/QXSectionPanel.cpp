/*
 * Makes one entry per stage from the template loaded in Start and remembers each, so that the next
 * UpdateInfo can destroy them; stageId has to be set before that call, because each entry copies
 * it.
 */
#include "screens/QXSectionPanel.h"

#include <string>

#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "screens/QXZhangJie.h"
#include "screens/ScreenLinks.h"

namespace casebook {

void QXSectionPanel::Start() {
    BasePanel::Start();
    sectionObjList.clear();
    sectionObj = LoadEntryTemplate("Prefab/Section");
    contentTrans = &FindOrFail("bg/Section Scroll View/Viewport/Content");
    closeBtn = &FindOrFail<engine::Button>("bg/Section Scroll View/CloseBtn");
    closeBtn->onClick.AddListener([this] { OnCloseBtn(); });
    UIGameManager::Instance().AddPanel(PanelName::SectionPanel, this);
    Hide();
}

void QXSectionPanel::UpdateInfo(int sectionNum) {
    Clear();
    // Entries are numbered from 1: a count of 3 makes Section1 to Section3, and 0 leaves the list
    // empty.
    for (int i = 1; i <= sectionNum; ++i) {
        QXZhangJie& section = MakeEntry<QXZhangJie>(*sectionObj, *contentTrans, "Section" + std::to_string(i), "QXZhangJie");
        section.stageId = stageId;
        section.Init();
        section.ChangeSectionInfo();
        sectionObjList.emplace_back(section.GetObject());
    }
}

void QXSectionPanel::Clear() {
    auto& rt = engine::Runtime::Current();
    for (const auto& entry : sectionObjList)
        if (entry) rt.Destroy(entry.get());
    // Emptied at once, so UpdateInfo can refill it while the old objects still wait for the
    // frame's end.
    sectionObjList.clear();
}

void QXSectionPanel::OnCloseBtn() { Hide(); }

}  // namespace casebook
