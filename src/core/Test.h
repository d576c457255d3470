#pragma once
// Exposes the loaded content for inspection during development; nothing in the game reads
// it. When it starts, and whenever Init is called, it takes in the loader's case list and
// appends the loader's configuration.
#include "core/JsonDataGrounp.h"
#include "core/StageDataGrounp.h"
#include "platform/scene/Component.h"

namespace casebook {

class Test : public engine::Component {
public:
    JsonDataGrounp jsonData;
    StageDataGrounp stageConfig;

    void Init();
    void JsonData();
    void StageConfig();

    void Start() override { Init(); }
};

}  // namespace casebook
