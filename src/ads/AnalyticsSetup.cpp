/*
 * Starts analytics with the component's two ids unless already running, so waking again changes
 * nothing.
 */
#include "ads/AnalyticsSetup.h"

#include "platform/Runtime.h"

namespace casebook {

void AnalyticsSetup::Awake() {
    engine::Analytics& analytics = engine::Runtime::Current().GetAnalytics();
    if (!analytics.Started()) analytics.Start(appId, channelId);
}

}  // namespace casebook
