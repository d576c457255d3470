#pragma once
// The diary log: a sheet that slides in from the side with the questions of the stage under
// the cursor as the player has met them, the earlier ones with their answers, the current one
// without, the later ones not at all. It is rebuilt from the cursor on every showing.
#include <array>
#include <functional>

#include "core/BasePanel.h"
#include "platform/assets/Resources.h"
#include "platform/base/Ref.h"
#include "platform/scene/Object.h"
#include "platform/time/Tweens.h"
#include "platform/ui/Button.h"

namespace casebook {

class QXLogPanel : public BasePanel {
public:
    // Set with the scene: one line (an object with a text label), and where the lines go.
    engine::TemplatePtr textPrefab;
    engine::Ref<engine::Object> content;
    engine::Ref<engine::Button> closeBtn;
    // Slot i: the line of the question at position i of the stage.
    std::array<engine::Ref<engine::Object>, 4> gameObjects;
    // Set with the scene: the sheet that slides, and what shows once it has slid in.
    engine::Ref<engine::Object> LogPanel;
    engine::Ref<engine::Object> dd;

    static constexpr float kShownX = -206.1f;
    static constexpr float kHiddenX = -1001.f;
    static constexpr float kSlideSeconds = 0.7f;

    void Show() override;
    void Init();
    void Hide2();
    // Slides the sheet out; the screen hides when it is out.
    void OnCloseBtn();

protected:
    void Start() override;

private:
    engine::Object& Sheet() const;
    // One slide at a time: a new one replaces the one under way, and its ending with it.
    void Slide(float toX, std::function<void()> done);
    engine::TweenHandle slide_;
};

}  // namespace casebook
