#pragma once
// Reads a file of the streaming-assets folder in the background, the way a phone reads
// its packaged files through a web request; the game polls IsDone() from a routine.
#include <future>
#include <optional>
#include <memory>
#include <string>

namespace engine {

class WebRequest {
public:
    // A local path or a file:// address; other schemes fail (the game reads only its own files).
    static std::shared_ptr<WebRequest> Get(const std::string& url);

    bool IsDone() const;
    bool Succeeded() const;
    const std::string& Text() const;   // empty unless it succeeded
    const std::string& Error() const;  // empty unless it failed

private:
    struct Result {
        bool ok = false;
        std::string text, error;
    };
    void Settle() const;
    mutable std::future<Result> pending_;
    mutable std::optional<Result> result_;
};

}  // namespace engine
