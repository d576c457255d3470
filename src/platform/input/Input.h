#pragma once
// The touches of the current frame, with phases, and key presses. Backends and scripts queue
// raw changes; they take effect at the start of the next frame, at most one change of phase
// per finger and frame (a tap is down in one frame and up in a later one).
#include <deque>
#include <vector>

#include "platform/base/Math.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 deltaPosition;  // since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

enum class Key { Back };

class Input {
public:
    void TouchDown(int finger, Vec2 screen);
    void TouchMove(int finger, Vec2 screen);
    void TouchUp(int finger, Vec2 screen);
    void PressKey(Key key);

    // Applies the queued changes; called first in every frame.
    void BeginFrame();

    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& Touches() const { return touches_; }
    bool IsDown(int finger) const;
    // The pointer follows the first finger on a touch screen (and the mouse on a desktop).
    Vec2 PointerPosition() const { return pointer_; }
    bool GetKeyDown(Key key) const;
    bool HasQueued() const { return !queue_.empty() || !keysQueued_.empty(); }

private:
    enum class Change { Down, Move, Up };
    struct Queued {
        int finger;
        Change change;
        Vec2 position;
    };
    std::vector<Touch> touches_;
    std::deque<Queued> queue_;
    std::vector<Key> keysQueued_, keysDown_;
    Vec2 pointer_;
};

}  // namespace engine
