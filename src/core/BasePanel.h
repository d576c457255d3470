#pragma once
// The base of every screen. A screen is shown and hidden through its visibility group only:
// it stays active, keeps running its per-frame work, and while hidden is invisible and lets
// touches through to what lies below it.
#include "platform/scene/Component.h"
#include "platform/base/Ref.h"
#include "platform/ui/VisibilityGroup.h"

namespace casebook {

class BasePanel : public engine::Component {
public:
    bool IsShow() const { return isShow; }
    // Derived screens that show more call this one within their own.
    virtual void Show();
    virtual void Hide();

    engine::VisibilityGroup* Group() const { return canvasGroup.get(); }

protected:
    // Every derived screen runs this first in its own start step.
    void Start() override;

    engine::Ref<engine::VisibilityGroup> canvasGroup;
    bool isShow = false;

private:
    engine::VisibilityGroup& EnsureGroup();
};

}  // namespace casebook
