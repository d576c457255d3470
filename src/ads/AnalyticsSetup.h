#pragma once
// Starts the analytics client once per run, with the ids its scene gives, before any event.
// It lives on the ad facade's surviving object, so a reloaded scene does not start it again.
#include <string>

#include "platform/scene/Component.h"

namespace casebook {

class AnalyticsSetup : public engine::Component {
public:
    std::string appId;
    std::string channelId;

    void Awake() override;
};

}  // namespace casebook
