#include "ads/Inter.h"

namespace casebook {

void Inter::Start() { StartRoutine(Refresh()); }

engine::Routine Inter::Refresh() {
    for (;;) {
        co_await engine::Wait{kCheckSeconds};
        // A notice under a hidden parent does not show; its own flag stays as it is.
        if (engine::Object* n = notNet.get(); n && n->ActiveInHierarchy()) n->SetActive(false);
    }
}

}  // namespace casebook
