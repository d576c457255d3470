#pragma once
// How the navigation screens reach each other: a component of the object registered under a
// screen name, and the ids that entries read from their object names.
#include <string>
#include <string_view>

#include "core/GameFault.h"
#include "core/PanelName.h"
#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "platform/assets/Resources.h"
#include "platform/base/Ref.h"
#include "platform/scene/Object.h"
#include "platform/ui/Image.h"

namespace casebook {

// The T on the object registered under name. Nothing registered there is the registry's
// fault; an object without a T is a fault naming both.
template <class T>
T& PanelComponent(PanelName name, std::string_view className) {
    engine::Object* object = UIGameManager::Instance().GetObj(name);
    if (T* c = object->GetComponent<T>()) return *c;
    RaiseFault(object->Path() + " (registered as " + PanelNameText(name) + ") has no " + std::string(className));
}

// The object template resource of a list's entries; a missing one is a fault naming it.
engine::TemplatePtr LoadEntryTemplate(const std::string& name);

// A copy of the entry template as the last child of parent (keeping its local layout),
// named name, and its T; a template without a T on its root is a fault.
template <class T>
T& MakeEntry(const engine::Template& entry, engine::Object& parent, const std::string& name, std::string_view className) {
    engine::Object* copy = engine::Runtime::Current().Instantiate(entry, &parent);
    copy->SetName(name);
    if (T* c = copy->GetComponent<T>()) return *c;
    RaiseFault(entry.name + " has no " + std::string(className) + " on its root object");
}

// The object's name with every occurrence of prefix removed, read as a decimal integer
// ("Stage3" with "Stage" gives 3). Anything else is a fault naming the object.
int IdFromName(const engine::Object& object, std::string_view prefix);

// Shows the sprite resource on the image; a resource that is not there leaves the image
// empty (it draws nothing), and an image the scene did not set is left alone.
void ShowSprite(const engine::Ref<engine::Image>& image, const std::string& resource);

}  // namespace casebook
