#include "ads/AnalyticsSetup.h"

#include "platform/Runtime.h"
#include "platform/scene/Object.h"

namespace casebook {

void AnalyticsSetup::Awake() {
    // A copy brought by a reloaded scene is on its way out; the client is already running.
    if (GetObject()->PendingDestroy()) return;
    engine::Analytics& analytics = engine::Runtime::Current().GetAnalytics();
    if (!analytics.Started()) analytics.Start(appId, channelId);
}

}  // namespace casebook
