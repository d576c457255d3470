#include "app/Setup.h"

#include <string_view>
#include <utility>

#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/EngineComponents.h"

namespace casebook {

namespace {
DumpExtension& Extension() {
    static DumpExtension e;
    return e;
}

// Start steps run by ascending order, then in tree order. Screens keep the default (0): each
// registers itself with the manager in its start step. The manager then restores the cursor,
// which refreshes registered screens; the choice screen counts what the unlock pass solved;
// the screen fit turns the registered screens and opens the first one.
constexpr std::pair<std::string_view, int> kStartOrders[] = {
    {"UIGameManager", 100},
    {"QXXuanGuanPanel", 200},
    {"UICamera", 300},
};
}  // namespace

void SetDumpExtension(DumpExtension extension) { Extension() = std::move(extension); }
const DumpExtension& GetDumpExtension() { return Extension(); }

void RegisterAllComponents() {
    engine::RegisterEngineComponents();
    RegisterCore();
    RegisterAds();
    RegisterPlay();
    RegisterScreens();
    auto& registry = engine::ComponentRegistry::Instance();
    // A class of a layer not built into this program has no order to take.
    for (const auto& [name, order] : kStartOrders)
        if (registry.Find(name)) registry.SetStartOrder(name, order);
}

}  // namespace casebook
