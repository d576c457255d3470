#pragma once
// A section entry: one stage of a case ("Stage.2", its name, its lock). It sits in the
// section list and, four times, in each case entry of the choice screen. Choosing it moves
// the cursor to its stage and opens the question list of that stage.
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace casebook {

class QXZhangJie : public engine::Component {
public:
    engine::Ref<engine::Text> content;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Button> sectionBtn;
    // The stage id, from the object's name ("Section2").
    int sectionId = 0;
    engine::Ref<engine::Image> lockImage;
    // The case id; the entry's owner sets it before Init.
    int stageId = 0;

    // Finds the widgets and reads the id. The owner of a case entry runs it on every showing;
    // the button is wired the first time only, so that one tap is one choice.
    void Init();
    void ChangeSectionInfo();
    void ChangeSectionImage();
    void OnSectionBtn();

private:
    bool wired_ = false;
};

}  // namespace casebook
