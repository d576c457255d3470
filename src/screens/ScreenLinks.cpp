#include "screens/ScreenLinks.h"

#include <charconv>

#include "platform/Runtime.h"

namespace casebook {

engine::TemplatePtr LoadEntryTemplate(const std::string& name) {
    engine::TemplatePtr t = engine::Runtime::Current().GetResources().LoadTemplate(name);
    if (!t) RaiseFault("no object template resource " + name + " for the entries of a list");
    return t;
}

int IdFromName(const engine::Object& object, std::string_view prefix) {
    std::string rest = object.Name();
    if (!prefix.empty())
        for (auto at = rest.find(prefix); at != std::string::npos; at = rest.find(prefix, at)) rest.erase(at, prefix.size());
    int id = 0;
    const char* end = rest.data() + rest.size();
    const auto [ptr, ec] = std::from_chars(rest.data(), end, id);
    if (rest.empty() || ec != std::errc() || ptr != end)
        RaiseFault(object.Path() + ": the name '" + object.Name() + "' is not " + std::string(prefix) + " followed by a number");
    return id;
}

void ShowSprite(const engine::Ref<engine::Image>& image, const std::string& resource) {
    if (!image) return;
    image->SetSprite(engine::Runtime::Current().GetResources().LoadSprite(resource));
    // Without its picture an image would draw a plain white block.
    image->SetEnabled(image->sprite != nullptr);
}

}  // namespace casebook
