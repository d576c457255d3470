#include "screens/QXXuanGuanPanel.h"

#include <string>

#include "ads/AdmobInterface.h"
#include "core/UIGameManager.h"
#include "screens/ScreenLinks.h"

namespace casebook {

namespace {

constexpr int kQuestionsPerStage = 4;

}  // namespace

void QXXuanGuanPanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::ChoiceLevelPanel, this);
    backBtn = &FindOrFail<engine::Button>("BackBtn");
    backBtn->onClick.AddListener([this] { OnBackBtn(); });
    contentTrans = &FindOrFail("Stage Scroll View/Viewport/Content");
    showRightNumText = &FindOrFail<engine::Text>("RigthtNum/RightNumText");
    stageObj = LoadEntryTemplate("Prefab/Stage");
    stageList.clear();
    AllRightNumber();
    Init();
    Hide();
}

void QXXuanGuanPanel::Show() {
    BasePanel::Show();
    StageScrollView().SetActive(true);
    for (const auto& stage : stageList)
        if (stage) stage->UpdateAllInfo();
}

engine::Object& QXXuanGuanPanel::StageScrollView() {
    if (!stageScrollView) stageScrollView = &FindOrFail("Stage Scroll View");
    return *stageScrollView;
}

void QXXuanGuanPanel::AllRightNumber() {
    const StageConfigData& config = UIGameManager::Instance().stageconfig;
    for (const UseStageData& row : config.stage)
        if (row.stageId <= config.stageNum) allRightNum += kQuestionsPerStage * row.sectionNum;
}

void QXXuanGuanPanel::Init() {
    UIGameManager& manager = UIGameManager::Instance();
    for (int n = 1; n <= manager.stageconfig.stageNum; ++n) {
        QXStage& stage = MakeEntry<QXStage>(*stageObj, *contentTrans, "Stage" + std::to_string(n), "QXStage");
        stage.Init();
        stage.UpdateAllInfo();
        stageList.emplace_back(&stage);
    }
    if (manager.jsonDataList)
        for (std::size_t i = 0; i < manager.jsonDataList->size(); ++i) {
            const int configured = manager.GetSectionNum(static_cast<int>(i) + 1);
            for (const StageData& stage : (*manager.jsonDataList)[i].stage)
                for (const SectionData& question : stage.section)
                    if (stage.stageId <= configured && question.isPrefect) ++rightNum;
        }
    ChangeRightNum();
}

void QXXuanGuanPanel::ChangeRightNum() {
    showRightNumText->SetText(std::to_string(rightNum) + "/" + std::to_string(allRightNum));
}

void QXXuanGuanPanel::AddRigthNum() {
    ++rightNum;
    ChangeRightNum();
}

void QXXuanGuanPanel::OnBackBtn() {
    UIGameManager& manager = UIGameManager::Instance();
    auto shown = [&manager](PanelName name) {
        const BasePanel* panel = manager.GetPanel<BasePanel>(name);
        return panel && panel->IsShow();
    };
    // With the section list open, or with neither list open, back leads to the start menu.
    if (!shown(PanelName::SectionPanel) && shown(PanelName::ShowSectionQuestionPanel)) {
        // Back from a stage's questions to the list of cases; the choice screen stays.
        StageScrollView().SetActive(true);
        manager.ClosePanel(PanelName::ShowSectionQuestionPanel);
    } else {
        manager.ClosePanel(PanelName::SectionPanel);
        manager.OpenPanel(PanelName::StartGamePanel);
        Hide();
    }
    if (AdmobInterface* ads = AdmobInterface::instance.get()) ads->HideBanner();
}

}  // namespace casebook
