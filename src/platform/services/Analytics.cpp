#include "platform/services/Analytics.h"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/services/Log.h"

namespace engine {

void Analytics::Start(const std::string& appId, const std::string& channelId) {
    started_ = true;
    Record({"start", appId, {{"channel", channelId}}});
}

void Analytics::CustomEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    Record({"event", name, params});
}

void Analytics::MissionBegin(const std::string& missionId) { Record({"missionBegin", missionId, {}}); }

void Analytics::Record(AnalyticsEvent e) {
    events_.push_back(e);
    if (file_.empty()) return;
    nlohmann::json line = {{"kind", e.kind},
                           {"name", e.name},
                           {"params", e.params},
                           {"time", std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count()}};
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    // One complete line per write, so a crash never leaves half an event behind.
    const std::string text = line.dump() + "\n";
    if (!out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush())
        Log::Error("analytics: cannot append to " + file_.string());
}

}  // namespace engine
