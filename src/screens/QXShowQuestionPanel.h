#pragma once
// The question list: the four questions of the stage under the cursor. It takes the place of
// the choice screen's case list while it is shown; the choice screen's back button is its
// way back. Its four entries are made once and refreshed when a stage is chosen.
#include <vector>

#include "core/BasePanel.h"
#include "platform/assets/Resources.h"
#include "platform/base/Ref.h"
#include "platform/scene/Object.h"
#include "screens/QXQuestion.h"

namespace casebook {

class QXShowQuestionPanel : public BasePanel {
public:
    engine::Ref<engine::Object> contentTrans;
    engine::TemplatePtr questionObj;
    std::vector<engine::Ref<QXQuestion>> questionList;

    void Init();
    void ClearQuestionList();
    void UpdateQuestion();

protected:
    void Start() override;
};

}  // namespace casebook
