#include "ads/NetConnect.h"

#include <stdexcept>

namespace casebook {

namespace {

// The notice keeps its own placement relative to the anchor it moves under.
void MoveUnder(engine::Object& notice, const engine::Ref<engine::Object>& anchor, const char* field) {
    engine::Object* to = anchor.get();
    if (!to) throw std::runtime_error(std::string("the connectivity notice has no ") + field + " to move under");
    notice.SetParent(to, false);
}

}  // namespace

void NetConnect::Awake() { ShowRecommend(); }

void NetConnect::ShowRecommend() {
    MoveUnder(*GetObject(), startPos, "startPos");
    GetObject()->SetActive(false);
}

void NetConnect::ShowNotNet() {
    MoveUnder(*GetObject(), endPos, "endPos");
    GetObject()->SetActive(true);
}

}  // namespace casebook
