/*
 * Replaces a label's scene text, taken as a key, with its entry in the language table, once, at
 * start.
 */
#include "core/LocalizationText.h"

#include "core/GameFault.h"
#include "core/LocalizationManager.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace casebook {

void LocalizationText::Start() {
    auto* label = GetComponent<engine::Text>();
    if (!label) RaiseFault(GetObject()->Path() + ": LocalizationText needs a text label on its object");
    // The key is overwritten here, so LocalizationManager::Init must have filled the table before
    // this runs.
    label->SetText(LocalizationManager::GetInstance().GetValue(label->GetText()).value_or(""));
}

}  // namespace casebook
