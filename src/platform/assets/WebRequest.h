#pragma once
// The web request through which the game reads a file of its streaming-assets folder, as a
// phone reads its packaged files. The game sends it and polls IsDone() from a routine; a
// request completes in the frame after the one it was sent in (the file is read then), in
// windowed and headless runs alike, so that a scripted run is the same every time. Only
// files inside the streaming-assets folder can be read: any other path, and any address
// that is not a local path or file://, fails.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class WebRequest {
public:
    bool IsDone() const { return done_; }
    bool Succeeded() const { return done_ && ok_; }
    const std::string& Text() const { return text_; }    // empty unless it succeeded
    const std::string& Error() const { return error_; }  // empty unless it failed
    const std::string& Url() const { return url_; }

private:
    friend class WebRequests;
    explicit WebRequest(std::string url) : url_(std::move(url)) {}
    std::string url_;
    long long sentInFrame_ = 0;
    bool done_ = false, ok_ = false;
    std::string text_, error_;
};

class WebRequests {
public:
    explicit WebRequests(std::filesystem::path streamingAssets) : folder_(std::move(streamingAssets)) {}

    // The folder the game builds its request paths from (folder + "/" + file name).
    std::string FolderPath() const { return folder_.string(); }
    std::shared_ptr<WebRequest> Get(const std::string& url);
    // Completes the requests sent before frame; the runtime calls it once per frame.
    void Run(long long frame);
    std::size_t Pending() const { return pending_.size(); }

private:
    void Complete(WebRequest& r) const;
    std::filesystem::path folder_;
    long long frame_ = 0;
    std::vector<std::shared_ptr<WebRequest>> pending_;
};

}  // namespace engine
