#pragma once
// What the desktop host shows in place of the phone's ad network views: house-ad cards drawn
// with the engine's own widgets under one top-level object, "HostOverlay", which the scene
// keeps above the game and across scene loads. The cards only look; what they mean (shown,
// hidden, counting down) is decided by the DesktopHost.
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Object.h"
#include "platform/base/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

struct HostCards {
    // Sizes in canvas units of the game's layout.
    static constexpr Vec2 kBannerSize{600, 90};
    static constexpr Vec2 kRectSize{600, 500};
    static constexpr float kToastBottom = 150;   // above the banner band
    static constexpr float kToastMaxText = 520;  // widest line before the toast wraps

    Ref<Object> root, banner, rect, video, toast;
    Ref<Canvas> canvas;
    Ref<Text> countdown, closeLabel, toastText;
    Ref<Image> progress, closeFace;

    // Builds the overlay with every card hidden; onClose runs when the video's close button
    // is clicked.
    static std::unique_ptr<Object> Build(HostCards& out, std::function<void()> onClose);

    // The video's countdown label, close caption and progress bar for the time left.
    void ShowVideoTime(float secondsLeft, float duration);
    // Sets the toast's text and fits the dark notice round it.
    void SetToastText(const std::string& text);
};

}  // namespace engine
