#pragma once
// A question entry of the question list ("QUESTION.2", its name, lock and solved marks).
// Choosing it moves the cursor to its question and starts playing it.
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace casebook {

struct SectionData;

class QXQuestion : public engine::Component {
public:
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Text> content;
    engine::Ref<engine::Image> lockImage;
    engine::Ref<engine::Image> prefectImage;
    engine::Ref<engine::Button> questionBtn;
    // 1 to 4 within the stage under the cursor.
    int questionId = 0;

    // Once, when the question list creates the entry.
    void Init();
    void OpenLock();
    void OpenPrefectImage();
    void ChangeQuestionImage();
    void ChangeContentText();
    void OnQuestionBtn();

private:
    const SectionData& Question() const;
};

}  // namespace casebook
