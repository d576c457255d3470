/*
 * Finds a panel's button by path and attaches a click handler to it.
 */
#include "ads/PanelButton.h"

#include <string>

#include "core/GameFault.h"
#include "platform/scene/Object.h"

namespace casebook {

engine::Button& WireButton(engine::Component& panel, std::string_view path, std::function<void()> onClick) {
    engine::Object* o = panel.GetObject()->Find(path);
    // A missing object and an object without a button both give null, so one check covers both.
    engine::Button* button = o ? o->GetComponent<engine::Button>() : nullptr;
    if (!button) RaiseFault(panel.GetObject()->Path() + ": no button at '" + std::string(path) + "'");
    button->onClick.AddListener(std::move(onClick));
    return *button;
}

}  // namespace casebook
