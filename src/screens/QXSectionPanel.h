#pragma once
// The section list: every configured stage of one case as a section entry, rebuilt from
// scratch each time a case entry opens it. Over the choice screen, which stays under it.
#include <vector>

#include "core/BasePanel.h"
#include "platform/assets/Resources.h"
#include "platform/base/Ref.h"
#include "platform/scene/Object.h"
#include "platform/ui/Button.h"

namespace casebook {

class QXSectionPanel : public BasePanel {
public:
    std::vector<engine::Ref<engine::Object>> sectionObjList;
    engine::TemplatePtr sectionObj;
    engine::Ref<engine::Object> contentTrans;
    engine::Ref<engine::Button> closeBtn;
    // The case whose stages are listed; the case entry sets it before it opens the list.
    int stageId = 0;

    void UpdateInfo(int sectionNum);
    // The entries go at the end of this frame.
    void Clear();
    void OnCloseBtn();

protected:
    void Start() override;
};

}  // namespace casebook
