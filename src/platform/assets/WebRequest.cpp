#include "platform/assets/WebRequest.h"

#include <chrono>
#include <fstream>
#include <sstream>

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Get(const std::string& url) {
    auto r = std::shared_ptr<WebRequest>(new WebRequest());
    r->pending_ = std::async(std::launch::async, [url]() -> Result {
        std::string path = url;
        if (path.starts_with("file://")) path = path.substr(7);
        else if (path.find("://") != std::string::npos) return {false, {}, url + ": only local files can be read"};
        std::ifstream in(path, std::ios::binary);
        if (!in) return {false, {}, url + ": cannot open the file"};
        std::ostringstream ss;
        ss << in.rdbuf();
        if (in.bad()) return {false, {}, url + ": read error"};
        return {true, ss.str(), {}};
    });
    return r;
}

void WebRequest::Settle() const {
    if (result_ || !pending_.valid()) return;
    if (pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) result_ = pending_.get();
}

bool WebRequest::IsDone() const {
    Settle();
    return result_.has_value();
}

bool WebRequest::Succeeded() const { return IsDone() && result_->ok; }

const std::string& WebRequest::Text() const {
    static const std::string none;
    return IsDone() && result_->ok ? result_->text : none;
}

const std::string& WebRequest::Error() const {
    static const std::string none;
    return IsDone() && !result_->ok ? result_->error : none;
}

}  // namespace engine
