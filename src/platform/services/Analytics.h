#pragma once
// The analytics client: started with an application id and a channel id; custom events and
// mission begins are appended as JSON lines to a file in the user's data folder.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct AnalyticsEvent {
    std::string kind;  // "start", "event", "missionBegin"
    std::string name;
    std::map<std::string, std::string> params;
};

class Analytics {
public:
    // An empty path keeps the events in memory only.
    explicit Analytics(std::filesystem::path file = {}) : file_(std::move(file)) {}

    void Start(const std::string& appId, const std::string& channelId);
    void CustomEvent(const std::string& name, const std::map<std::string, std::string>& params);
    void MissionBegin(const std::string& missionId);

    bool Started() const { return started_; }
    const std::vector<AnalyticsEvent>& Events() const { return events_; }

private:
    void Record(AnalyticsEvent e);
    std::filesystem::path file_;
    // Lines that could not be appended yet (a full or read-only folder); they go with the
    // next line that can be, and the outage is logged once.
    std::string waiting_;
    bool failing_ = false;
    bool started_ = false;
    std::vector<AnalyticsEvent> events_;
};

}  // namespace engine
