#pragma once
// The bridge to the phone's host activity: a static call on a named host class that may
// return an object handle, instance calls by method name with ordered string and integer
// arguments, the running activity, and messages back from the host to a scene object by
// name. Messages may arrive on any thread; they are queued and delivered on the main
// thread at the start of the next frame.
#include <cstdint>
#include <functional>
#include <limits>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class Clock;
class Scene;

using HostArg = std::variant<std::string, std::int32_t>;
using HostArgs = std::vector<HostArg>;

struct HostObject {
    int id = 0;
    bool operator==(const HostObject&) const = default;
};

struct HostCall {
    std::string method;
    HostArgs args;
};

class HostBridge {
public:
    virtual ~HostBridge() = default;

    std::optional<HostObject> CallStatic(std::string_view hostClass, std::string_view method, const HostArgs& args);
    void Call(HostObject target, std::string_view method, const HostArgs& args);
    std::optional<HostObject> CurrentActivity();

    // From the host: method (with an optional text) for the scene object of that name.
    void SendMessage(std::string objectName, std::string method, std::string text = {});
    void DeliverMessages(Scene& scene);
    bool HasMessages();
    // Runs on the sending thread once a message is queued, so that a sleeping loop wakes.
    void SetWakeUp(std::function<void()> wake) { wake_ = std::move(wake); }
    // Game time of the host's next change of what it shows without input (a countdown, a
    // notice that times out); now for every frame, infinity for none.
    virtual double NextChange(double /*now*/) const { return std::numeric_limits<double>::infinity(); }

    // Every call the game made, in order.
    const std::vector<HostCall>& Calls() const { return calls_; }
    // The scene the host's messages go to and the clock of its timings; the runtime hands
    // over its own when the host is set.
    void Connect(Scene& scene, const Clock& clock) {
        scene_ = &scene;
        clock_ = &clock;
    }
    // The host's own work in a frame (the desktop host's cards and countdown).
    virtual void Frame(Scene&) {}
    // The scene object the game named to the host for its callbacks (empty before that).
    virtual std::string CallbackObject() const { return {}; }

protected:
    Scene* ConnectedScene() const { return scene_; }
    // Game time by the connected clock; 0 before the host is connected.
    double Now() const;
    virtual std::optional<HostObject> OnCallStatic(std::string_view hostClass, std::string_view method, const HostArgs& args) = 0;
    virtual void OnCall(HostObject target, std::string_view method, const HostArgs& args) = 0;
    virtual std::optional<HostObject> OnCurrentActivity() = 0;

private:
    struct Message {
        std::string object, method, text;
    };
    std::vector<HostCall> calls_;
    Scene* scene_ = nullptr;
    const Clock* clock_ = nullptr;
    std::mutex mutex_;
    std::vector<Message> inbox_;
    std::function<void()> wake_;
};

// A device without the game's host activity: the static call gives none and every
// request that depends on it is skipped.
class NoHost : public HostBridge {
protected:
    std::optional<HostObject> OnCallStatic(std::string_view, std::string_view, const HostArgs&) override { return std::nullopt; }
    void OnCall(HostObject, std::string_view, const HostArgs&) override {}
    std::optional<HostObject> OnCurrentActivity() override { return std::nullopt; }
};

}  // namespace engine
