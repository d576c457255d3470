#pragma once
// The case and stage choice screen: a scrolling list with one entry per configured case, the
// solved counter and the back button. The game screens open it; its back button leads to the
// start menu, or from a stage's question list back to the list of cases.
#include <vector>

#include "core/BasePanel.h"
#include "platform/assets/Resources.h"
#include "platform/base/Ref.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/QXStage.h"

namespace casebook {

class QXXuanGuanPanel : public BasePanel {
public:
    engine::Ref<engine::Object> contentTrans;
    engine::TemplatePtr stageObj;
    engine::Ref<engine::Button> backBtn;
    int rightNum = 0;
    int allRightNum = 0;
    engine::Ref<engine::Text> showRightNumText;
    engine::Ref<engine::Object> stageScrollView;
    std::vector<engine::Ref<QXStage>> stageList;

    void Show() override;
    // Four questions for every configured stage of every configured case.
    void AllRightNumber();
    // Builds the case entries and counts what is solved now; both counts are taken once.
    void Init();
    void ChangeRightNum();
    // A question solved for the first time.
    void AddRigthNum();
    void OnBackBtn();
    // The case list's scroll view, which a chosen stage's question list takes the place of.
    engine::Object& StageScrollView();

protected:
    void Start() override;
};

}  // namespace casebook
