#pragma once
// On a label whose scene text is a key of the language table: the label shows the key's
// text once it starts (nothing for a key the table lacks).
#include "platform/scene/Component.h"

namespace casebook {

class LocalizationText : public engine::Component {
public:
    void Start() override;
};

}  // namespace casebook
