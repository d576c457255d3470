#pragma once
// The question screen: the numbered title and the full text of the current question, shown
// before a question is played and whenever the player asks for it again.
#include <string>

#include "core/BasePanel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace casebook {

class QXQuestionPanel : public BasePanel {
public:
    engine::Ref<engine::Text> questionText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Button> closeBtn;
    std::string str;

    void ChangeInfo();
    void OnCloseBtn();

protected:
    void Start() override;

private:
    void Look();
};

}  // namespace casebook
