#pragma once
// The recommendation screen: a picture on its own root, registered with the manager and
// hidden until a control opens it.
#include "core/BasePanel.h"

namespace casebook {

class RcommendPanel : public BasePanel {
public:
    static constexpr const char* kPicture = "Texture/Image/illust/Stage1_1";

    void Close();

protected:
    void Start() override;
};

}  // namespace casebook
