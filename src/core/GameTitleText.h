#pragma once
// The title line of the current question ("2.3[Name]"), a root of its own that survives
// scene loads: the copy a reloaded scene brings removes itself. It shows only while the game
// screen is shown and nothing is drawn over it (a later screen, a dialog, the tutorial), so it
// never floats over a menu or a dialog.
#include "core/BasePanel.h"
#include "platform/ui/Text.h"

namespace casebook {

class GameTitleText : public BasePanel {
public:
    engine::Ref<engine::Text> TitleText;

    static GameTitleText* Instance() { return instance.get(); }

    // The cursor's stage id, ".", question id, "[", question name, "]".
    void UpdateTitleText();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    static engine::Ref<GameTitleText> instance;
    bool ShouldShow() const;
    bool duplicate_ = false;
};

}  // namespace casebook
