#pragma once
// The title card of a stage: the case's cover, the diary title ("Diary.03") and the stage's
// name, over the game and question screens. A tap anywhere on it hides it. It shows what the
// last refresh gave it; the callers tell it when to refresh.
#include "core/BasePanel.h"
#include "platform/base/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"

namespace casebook {

class QXZhangJieStrart : public BasePanel, public engine::PointerClickHandler {
public:
    engine::Ref<engine::Text> contentText;
    engine::Ref<engine::Text> titleText;
    engine::Ref<engine::Image> startStageImage;

    void ChangeStageStartImage();
    void ChangeAllText();
    void ChangeContext();
    void OnPointerClick(const engine::PointerEvent& e) override;

protected:
    void Start() override;
};

}  // namespace casebook
