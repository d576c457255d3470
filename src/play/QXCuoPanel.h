#pragma once
// The wrong-answer screen: one of four messages, drawn anew at every showing, and four ways
// on: try again, back to the case list, the solution at once, or the solution after a
// rewarded video.
#include <vector>

#include "core/BasePanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace casebook {

class QXCuoPanel : public BasePanel {
public:
    engine::Ref<engine::Button> againBtn;
    engine::Ref<engine::Button> listBtn;
    engine::Ref<engine::Button> answerBtn;
    engine::Ref<engine::Object> ad;
    engine::Ref<engine::Text> text1;
    engine::Ref<engine::Text> text2;
    engine::Ref<engine::Text> text3;
    engine::Ref<engine::Text> text4;
    std::vector<engine::Ref<engine::Text>> contentList;

    void Show() override;
    void OnAgainst();
    void OnListBtn();
    void OnAnswerBtn();
    void OnShowAdsBtn();
    void OpenAnswer();
    void CloseADS();

protected:
    void Start() override;
};

}  // namespace casebook
