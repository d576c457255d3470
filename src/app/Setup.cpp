#include "app/Setup.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/EngineComponents.h"

namespace casebook {

namespace {
DumpExtension& Extension() {
    static DumpExtension e;
    return e;
}
}  // namespace

void SetDumpExtension(DumpExtension extension) { Extension() = std::move(extension); }
const DumpExtension& GetDumpExtension() { return Extension(); }

void RegisterAllComponents() {
    engine::RegisterEngineComponents();
    RegisterAds();
    // Start steps run by ascending order, then in tree order. The game's screens use the
    // default (0); the classes that read what the screens registered come after them.
}

}  // namespace casebook
