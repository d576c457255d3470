/*
 * Turns raw touch and key events into a state that holds still for a whole frame. The queueing
 * methods only append; BeginFrame drops the touches that ended, resets the rest and replays the
 * queue in order. Events that cannot take effect yet move to `later`, which becomes the next
 * frame's queue. There is no lock, so queueing and BeginFrame must not run at the same time.
 */
#include "platform/input/Input.h"

#include <algorithm>

namespace engine {

void Input::TouchDown(int finger, Vec2 screen) { queue_.push_back({finger, Change::Down, screen}); }
void Input::TouchMove(int finger, Vec2 screen) { queue_.push_back({finger, Change::Move, screen}); }
void Input::TouchUp(int finger, Vec2 screen) { queue_.push_back({finger, Change::Up, screen}); }
void Input::PressKey(Key key) { keysQueued_.push_back(key); }

bool Input::IsDown(int finger) const {
    return std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) {
        // A lifted finger stays listed for one frame but no longer counts as down.
        return t.fingerId == finger && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
    });
}

bool Input::GetKeyDown(Key key) const { return std::find(keysDown_.begin(), keysDown_.end(), key) != keysDown_.end(); }

void Input::BeginFrame() {
    // Must run before the queue is read, so that a finger lifted in the last frame can go down
    // again in this one.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    std::vector<int> changed;  // fingers whose phase changed in this frame
    std::deque<Queued> later;
    while (!queue_.empty()) {
        Queued q = queue_.front();
        queue_.pop_front();
        auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.fingerId == q.finger; });
        const bool blocked = std::find(changed.begin(), changed.end(), q.finger) != changed.end();
        // Once a finger waits for a later frame, everything after it for that finger waits too.
        const bool waiting = std::any_of(later.begin(), later.end(), [&](const Queued& l) { return l.finger == q.finger; });
        // Keeps each finger's order. Down, Up, Down queued together become Began in the first
        // frame, Ended in the second and Began again in the third.
        if (waiting) {
            later.push_back(q);
            continue;
        }
        switch (q.change) {
            case Change::Down:
                if (it != touches_.end() || blocked) {
                    later.push_back(q);
                    break;
                }
                touches_.push_back({q.finger, q.position, {}, TouchPhase::Began});
                changed.push_back(q.finger);
                break;
            case Change::Move:
                if (it == touches_.end()) break;  // a move of a finger that is not down means nothing
                if (it->phase == TouchPhase::Ended) {
                    later.push_back(q);
                    break;
                }
                // Moves add up: from 10 to 14 to 20 in one frame gives a delta of 10.
                it->deltaPosition = it->deltaPosition + (q.position - it->position);
                it->position = q.position;
                // A new touch keeps Began even if it moved at once, or scripts would miss its
                // start.
                if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                break;
            case Change::Up:
                if (it == touches_.end()) break;
                if (blocked) {
                    later.push_back(q);
                    break;
                }
                it->deltaPosition = it->deltaPosition + (q.position - it->position);
                it->position = q.position;
                it->phase = TouchPhase::Ended;
                changed.push_back(q.finger);
                break;
        }
    }
    queue_ = std::move(later);
    // The front is the finger that has been listed longest. With no touches the pointer stays
    // where it was.
    if (!touches_.empty()) pointer_ = touches_.front().position;
    // Replaces the last frame's keys, so a press is seen for one frame only.
    keysDown_ = std::move(keysQueued_);
    keysQueued_.clear();
}

}  // namespace engine
