#pragma once
// The stage's illustration on the game screen: pinch to zoom between 1x and 2.5x, drag while
// zoomed, tap to put the red marker on a suspicious spot, and the answer button that judges
// the marker against the current question's answer point. The marker is a child of the
// picture, so its local position is in the picture's own unzoomed frame whatever the zoom
// and the drag: that is the position judged.
#include "platform/base/Math.h"
#include "platform/base/Ref.h"
#include "platform/assets/Resources.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/time/Routines.h"
#include "platform/time/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/Text.h"

namespace casebook {

class QXYouXiImage : public engine::Component, public engine::PointerClickHandler {
public:
    // Below this distance (canvas units, strictly) from the answer point a marker is a hit.
    static constexpr float kHitDistance = 50;
    static constexpr int kMissCost = 5;

    engine::Ref<engine::Object> redPointTrans;
    engine::Ref<engine::Button> answerBtn;
    engine::SpritePtr sp;   // the answer button while a placed marker waits to be submitted
    engine::SpritePtr sp2;  // the answer button with nothing to submit
    engine::Ref<engine::Button> backBtn;
    bool isClick = false;
    bool isZoom = false;
    float DoubleTouchCurrDis = 0;
    float DoubleTouchLastDis = 0;
    bool isDrag = false;
    float timer = 0;
    int useClick1 = 1;
    int pdBtn = 0;
    engine::Ref<engine::Text> Tili;
    engine::Ref<engine::Object> tiliTIP;
    engine::Ref<engine::Object> butTip;
    engine::Vec3 tempStartPosition;
    engine::Vec3 tempLastPosition;

    void Start() override;
    void Update() override { OnTouch(); }
    void OnDisable() override;

    void tilizhix();
    // Hides the marker and withdraws it: nothing is left to submit.
    void CloseRedPoint();
    void ChangeImage();
    void OnPointerClick(const engine::PointerEvent& tap) override;
    void OnTouch();
    // Switches between answering with the button and answering with the tap itself.
    void ChangeClickWay();

    void OnAnswerBtn();
    engine::Routine ShowResult();
    void guan();
    void OnTiliClose();

    // Whether the 1 s judgement of a submitted marker is under way.
    bool Judging() const { return judging_; }

private:
    engine::Image& Marker() const;
    void SetAnswerPicture(const engine::SpritePtr& sprite) const;
    void Pulse();
    void LogWorldPosition() const;

    bool judging_ = false;
    engine::TweenHandle fill_;
    engine::TweenHandle pulse_;
};

}  // namespace casebook
