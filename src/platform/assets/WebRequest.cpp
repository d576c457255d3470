/*
 * Completes file requests on a later frame than the one they were sent in. Get queues a request
 * stamped with the frame last given to Run, and Run finishes the older ones through Complete,
 * which sets either the text or an error. The caller shares ownership and polls the same object.
 */
#include "platform/assets/WebRequest.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace engine {

namespace fs = std::filesystem;

std::shared_ptr<WebRequest> WebRequests::Get(const std::string& url) {
    auto r = std::shared_ptr<WebRequest>(new WebRequest(url));
    r->sentInFrame_ = frame_;
    pending_.push_back(r);
    return r;
}

void WebRequests::Run(long long frame) {
    frame_ = frame;
    // The queue is taken out first so that requests not yet due can be pushed back in order. One
    // stamped 7 stays during Run(7) and completes in Run(8).
    auto due = std::move(pending_);
    pending_.clear();
    for (auto& r : due) {
        if (r->sentInFrame_ < frame) Complete(*r);
        else pending_.push_back(std::move(r));
    }
}

void WebRequests::Complete(WebRequest& r) const {
    r.done_ = true;
    auto fail = [&r](const std::string& why) { r.error_ = r.url_ + ": " + why; };
    std::string path = r.url_;
    if (path.starts_with("file://")) path = path.substr(7);
    else if (path.find("://") != std::string::npos) return fail("only files of the streaming-assets folder can be read");
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(folder_, ec);
    const fs::path file = fs::weakly_canonical(fs::path(path), ec);
    // Whole path components are compared, so a sibling folder "StreamingAssets2" does not pass as
    // "StreamingAssets".
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    if (ec || rootEnd != root.end() || file == root) return fail("outside the streaming-assets folder " + folder_.string());
    std::ifstream in(file, std::ios::binary);
    if (!fs::is_regular_file(file, ec) || !in) return fail("no such file in the streaming-assets folder");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return fail("read error");
    r.ok_ = true;
    r.text_ = ss.str();
}

}  // namespace engine
