#pragma once
// On a label that must not break its lines at spaces: every space becomes a no-break space
// whenever the label is laid out again.
#include <string>

#include "platform/scene/Component.h"
#include "platform/base/Ref.h"
#include "platform/ui/Text.h"

namespace casebook {

class TextHelp : public engine::Component {
public:
    static inline const std::string no_breaking_space = "\u00a0";
    engine::Ref<engine::Text> mytext;

    void SetMyText();
    void Start() override;
};

}  // namespace casebook
