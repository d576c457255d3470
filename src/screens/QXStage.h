#pragma once
// A case entry of the choice screen: the case's title picture, its first four stages as
// section entries, and the buttons that open the section list of the case.
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"
#include "screens/QXZhangJie.h"

namespace casebook {

class QXStage : public engine::Component {
public:
    engine::Ref<engine::Button> stageTitle;
    engine::Ref<QXZhangJie> section1;
    engine::Ref<QXZhangJie> section2;
    engine::Ref<QXZhangJie> section3;
    engine::Ref<QXZhangJie> section4;
    engine::Ref<engine::Button> continueBtn;
    // The lock cover over a locked case's title.
    engine::Ref<engine::Object> bg;
    // The case id, from the object's name ("Stage3").
    int stageId = 0;

    // Once, right after the entry is created.
    void Init();
    // When the entry is created and on every showing of the choice screen.
    void UpdateAllInfo();
    void OpenTitle();
    void OnContinueBtn();
};

}  // namespace casebook
