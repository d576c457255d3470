/*
 * Hooks SetMyText to the label's rebuild and marks the label dirty at start, so the scene's own
 * text is converted too.
 */
#include "core/TextHelp.h"

#include "core/GameFault.h"
#include "platform/scene/Object.h"

namespace casebook {

void TextHelp::Start() {
    mytext = GetComponent<engine::Text>();
    if (!mytext) RaiseFault(GetObject()->Path() + ": TextHelp needs a text label on its object");
    mytext->OnRebuild([this] { SetMyText(); }, this);
    mytext->MarkDirty();
}

void TextHelp::SetMyText() {
    if (!mytext) return;
    std::string text = mytext->GetText();
    // Once no plain space is left the label is not set again, so a rebuild after the replacement
    // ends here.
    if (text.find(' ') == std::string::npos) return;
    for (std::size_t at = text.find(' '); at != std::string::npos; at = text.find(' ', at + no_breaking_space.size()))
        text.replace(at, 1, no_breaking_space);
    mytext->SetText(std::move(text));
}

}  // namespace casebook
