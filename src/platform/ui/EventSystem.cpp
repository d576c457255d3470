/*
 * Routes touches to widgets by walking up from the object the raycast hits to the nearest one with
 * an enabled handler of the wanted kind. The start of a touch fixes the receivers of down, click
 * and drag in a record kept under the finger's id, and later phases use that record instead of
 * searching again. The click is the exception: the point is cast anew when the finger lifts and
 * must lead to the same object.
 */
#include "platform/ui/EventSystem.h"

#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "platform/services/Fault.h"
#include "platform/ui/UiTree.h"

namespace engine {

namespace {

template <class H>
Object* FindHandler(Object* from) {
    for (Object* o = from; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (dynamic_cast<H*>(c.get()) && c->IsActiveAndEnabled()) return o;
    return nullptr;
}

// Only the first enabled handler of the kind is called, and a second one on the same object hears
// nothing. Returning straight after the call also means the component list is not walked further
// once a handler may have changed it.
template <class H, class F>
void Send(Object* target, F&& fn) {
    if (!target) return;
    for (const auto& c : target->Components())
        if (auto* h = dynamic_cast<H*>(c.get()); h && c->IsActiveAndEnabled()) {
            RunGuarded("pointer event on " + target->Path(), [&] { fn(*h); });
            return;
        }
}

}  // namespace

// Works without pointers_, so a click made here leaves the record of a finger already down
// untouched.
void EventSystem::Click(Vec2 screen, Scene& scene) {
    const PointerEvent e{-1, screen, screen, {}};
    Object* hit = RaycastTree(scene, screen);
    Ref<Object> down = FindHandler<PointerDownHandler>(hit);
    Ref<Object> press = FindHandler<PointerClickHandler>(hit);
    Send<PointerDownHandler>(down.get(), [&](PointerDownHandler& h) { h.OnPointerDown(e); });
    Send<PointerUpHandler>(down.get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    // The down handler may have changed what is under the point; the click needs the same target.
    if (press && FindHandler<PointerClickHandler>(RaycastTree(scene, screen)) == press.get())
        Send<PointerClickHandler>(press.get(), [&](PointerClickHandler& h) { h.OnPointerClick(e); });
}

void EventSystem::Process(const Input& input, Scene& scene) {
    for (const Touch& t : input.Touches()) {
        PointerEvent e{t.fingerId, t.position, t.position, t.deltaPosition};
        if (t.phase == TouchPhase::Began) {
            Pointer p;
            p.pressPosition = t.position;
            Object* hit = RaycastTree(scene, t.position);
            p.down = FindHandler<PointerDownHandler>(hit);
            p.press = FindHandler<PointerClickHandler>(hit);
            p.drag = FindHandler<DragHandler>(hit);
            // Stored before the handler runs, so a Reset called from it forgets this finger too;
            // the send below reads the local copy.
            pointers_[t.fingerId] = p;
            Send<PointerDownHandler>(p.down.get(), [&](PointerDownHandler& h) { h.OnPointerDown(e); });
            continue;
        }
        auto it = pointers_.find(t.fingerId);
        // A finger without a record, such as one that was down when Reset ran, is ignored until it
        // touches down again.
        if (it == pointers_.end()) continue;
        Pointer& p = it->second;
        e.pressPosition = p.pressPosition;
        if (t.phase == TouchPhase::Moved) {
            if (!p.dragging && p.drag && Distance(t.position, p.pressPosition) >= dragThreshold) {
                p.dragging = true;
                Send<DragHandler>(p.drag.get(), [&](DragHandler& h) { h.OnBeginDrag(e); });
                // When a list takes the drag from a button inside it, the button gets its up event
                // now. Clearing down keeps it from getting a second one when the finger lifts. If
                // one object takes both drag and click, the click stays possible.
                if (p.drag.get() != p.press.get()) {
                    Send<PointerUpHandler>(p.down.get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
                    p.down = nullptr;
                    p.eligibleForClick = false;
                }
            }
            if (p.dragging) Send<DragHandler>(p.drag.get(), [&](DragHandler& h) { h.OnDrag(e); });
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // The record is copied and erased first because the handlers below may change the map;
            // the rest works on the copy. A canceled touch still gets its up and end of drag, but
            // no click.
            Pointer done = p;
            pointers_.erase(it);
            Send<PointerUpHandler>(done.down.get(), [&](PointerUpHandler& h) { h.OnPointerUp(e); });
            if (t.phase == TouchPhase::Ended && done.eligibleForClick && done.press) {
                Object* hit = RaycastTree(scene, t.position);
                if (FindHandler<PointerClickHandler>(hit) == done.press.get())
                    Send<PointerClickHandler>(done.press.get(), [&](PointerClickHandler& h) { h.OnPointerClick(e); });
            }
            if (done.dragging) Send<DragHandler>(done.drag.get(), [&](DragHandler& h) { h.OnEndDrag(e); });
        }
    }
}

}  // namespace engine
