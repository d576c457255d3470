#pragma once
// The phone's host activity, played on the desktop. It answers the static "GetInstance" on the
// activity class and stands for the running activity that the engine's player class exposes:
// one activity object serves both ad networks, as on the phone. What the networks would
// show is drawn as house-ad cards (HostCards) under "HostOverlay": the 600 x 90 banner, the
// 600 x 500 rectangle, a rewarded "video" that counts down and pays out through
// `TestBackCall` when closed after the countdown, and toasts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/HostBridge.h"
#include "platform/host/HostCards.h"

namespace engine {

class DesktopHost : public HostBridge {
public:
    static constexpr std::string_view kActivityClass = "com.tovrel.csjad.MainActivity";
    // The activity object: what "GetInstance" returns and what the player class exposes.
    static constexpr HostObject kActivity{1};
    static constexpr float kVideoSeconds = 5;
    static constexpr float kToastSeconds = 2;

    DesktopHost() = default;
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Builds the overlay in this scene now; otherwise the first call that shows something or
    // the first frame does.
    void Attach(Scene& scene);
    void Frame(Scene& scene) override;
    std::string CallbackObject() const override;
    double NextChange(double now) const override;

    // What the host holds and shows now.
    bool BannerShown() const { return mainBanner_ || secondBanner_; }
    bool RectShown() const { return rectShown_; }
    bool VideoPlaying() const { return video_.playing; }
    bool ToastShown() const { return toast_.shown; }
    const std::string& ToastText() const { return toast_.text; }
    // Seconds of the video's countdown still to run (0 once the reward is earned).
    float VideoSecondsLeft() const;
    // Pixels between the screen's bottom and the rectangle's bottom edge.
    int RectBottomPixels() const { return rectBottom_; }
    // The slot ids each network was started with ("Init"), in the order given.
    const std::vector<std::string>& MainSlots() const { return mainSlots_; }
    const std::vector<std::string>& SecondSlots() const { return secondSlots_; }
    const HostCards& Cards() const { return cards_; }

protected:
    std::optional<HostObject> OnCallStatic(std::string_view hostClass, std::string_view method, const HostArgs& args) override;
    void OnCall(HostObject target, std::string_view method, const HostArgs& args) override;
    std::optional<HostObject> OnCurrentActivity() override { return kActivity; }

private:
    struct Video {
        bool playing = false;
        double startedAt = 0;
        std::string rewardTo;  // where TestBackCall goes; empty: nobody was named
    };
    struct Toast {
        bool shown = false;
        double hideAt = 0;
        std::string text;
    };

    void Init(const HostArgs& args);
    void StartVideo(std::string rewardTo);
    void CloseVideo();
    void ShowToast(std::string text);
    // Retires what has run its time and brings the cards in line with the state.
    void Refresh();
    HostCards* Overlay(Scene* scene);

    std::string mainObject_;          // named by "GetInstance"
    std::string mainRewardObject_;    // named by "Init_VRewardVideo"
    std::string secondRewardObject_;  // named by "InitRward"
    std::vector<std::string> mainSlots_, secondSlots_;
    bool mainBanner_ = false, secondBanner_ = false, rectShown_ = false;
    bool rectPrepared_ = false;
    int rectBottom_ = 0;
    Video video_;
    Toast toast_;
    HostCards cards_;
};

}  // namespace engine
