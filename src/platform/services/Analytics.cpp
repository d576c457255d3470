/*
 * Funnels the public calls into Record, which keeps the event in memory and, when a path is set,
 * queues it as a JSON line and tries to append the whole queue. The queue empties only after a
 * successful flush, so lines held back by an outage go out ahead of newer ones.
 */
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
    // Bounds the queue at 1,048,576 bytes during a long outage. A line that would pass the bound
    // never reaches the file, but its event stays in events_.
    constexpr std::size_t kMostWaiting = 1 << 20;
    const std::string text = line.dump() + "\n";
    if (waiting_.size() + text.size() <= kMostWaiting) waiting_ += text;
    std::error_code ec;
    // Measured before the append, as the length to cut back to if the write fails.
    const auto before = std::filesystem::file_size(file_, ec);
    std::ofstream out(file_, std::ios::app | std::ios::binary);
    if (out.write(waiting_.data(), static_cast<std::streamsize>(waiting_.size())) && out.flush()) {
        waiting_.clear();
        failing_ = false;
        return;
    }
    // Closed before the cut, so that the stream no longer holds the file when it is resized.
    out.close();
    // A write cut off by a full disk may have left part of a line: it goes, and the whole
    // lines are written again later.
    if (!ec) std::filesystem::resize_file(file_, before, ec);
    if (!failing_) Log::Error("analytics: cannot append to " + file_.string() + "; the events wait in memory until it can");
    failing_ = true;
}

}  // namespace engine
