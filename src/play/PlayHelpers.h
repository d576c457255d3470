#pragma once
// Small pieces the play screens share.
#include <string>
#include <string_view>

#include "core/BasePanel.h"
#include "platform/scene/Object.h"
#include "platform/ui/ScrollView.h"

namespace casebook {

// Content names pictures as files ("Stage1_1.png"); resources are named without extension,
// and every ".png" is dropped, wherever it stands.
inline std::string WithoutPng(std::string name) {
    for (auto at = name.find(".png"); at != std::string::npos; at = name.find(".png", at)) name.erase(at, 4);
    return name;
}

// A refilled text is read from its first line.
inline void ScrollToTop(const engine::Object& root, std::string_view scrollPath) {
    if (engine::Object* o = root.Find(scrollPath))
        if (auto* scroll = o->GetComponent<engine::ScrollView>()) scroll->SetScrollPosition(0);
}

// The ways back to the case list: the list opens, the game screen under it closes, and the
// screen the player left it from hides.
void BackToCaseList(BasePanel& from);

}  // namespace casebook
