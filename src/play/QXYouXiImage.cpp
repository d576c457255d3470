#include "play/QXYouXiImage.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/PanelName.h"
#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/services/Fault.h"
#include "platform/services/Log.h"
#include "platform/ui/Tweening.h"
#include "play/PlayHelpers.h"

namespace casebook {

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kMinZoom = 1, kMaxZoom = 2.5f;
// Half the picture's size: the drag bounds that keep a 600 x 800 picture scaled about its
// centre covering its mask of the same size.
constexpr float kHalfWidth = 300, kHalfHeight = 400;
constexpr Vec2 kMarkerSize{114, 114}, kPulseSize{144, 144};
constexpr float kPulseStep = 0.25f;
constexpr int kPulseSteps = 4;

}  // namespace

void QXYouXiImage::Start() {
    Invoke("tilizhix", 2.5f, [this] { tilizhix(); });
    redPointTrans = &FindOrFail("RedPoint");
    if (!answerBtn) throw engine::Fault(GetObject()->Path() + ": the scene gives the picture no answer button");
    answerBtn->onClick.AddListener([this] { OnAnswerBtn(); });
    CloseRedPoint();
    LogWorldPosition();
}

engine::Image& QXYouXiImage::Marker() const {
    if (!redPointTrans) throw engine::Fault(GetObject()->Path() + ": the marker RedPoint is gone");
    if (auto* image = redPointTrans->GetComponent<engine::Image>()) return *image;
    throw engine::Fault(redPointTrans->Path() + ": the marker has no image");
}

void QXYouXiImage::SetAnswerPicture(const engine::SpritePtr& sprite) const {
    if (!answerBtn) return;
    if (auto* image = answerBtn->GetComponent<engine::Image>()) image->SetSprite(sprite);
}

void QXYouXiImage::LogWorldPosition() const {
    const Vec2 p = Rect().WorldPosition();
    char line[64];
    std::snprintf(line, sizeof line, "(%.2f, %.2f, 0.00)", static_cast<double>(p.x), static_cast<double>(p.y));
    engine::Log::Debug(line);
}

void QXYouXiImage::tilizhix() {
    if (Tili) Tili->SetText(std::to_string(engine::Runtime::Current().GetStore().GetInt("tili", 0)));
}

void QXYouXiImage::CloseRedPoint() {
    if (redPointTrans) redPointTrans->SetActive(false);
    // A hidden marker cannot be submitted: a press of the answer button on the next question
    // must not judge a spot the player no longer sees.
    pdBtn = 0;
    SetAnswerPicture(sp2);
}

void QXYouXiImage::ChangeImage() {
    const std::string illust = WithoutPng(UIGameManager::Instance().currentStage->illust);
    auto* image = GetComponent<engine::Image>();
    if (!image) throw engine::Fault(GetObject()->Path() + ": the picture has no image");
    image->SetSprite(engine::Runtime::Current().GetResources().LoadSprite("Texture/Image/illust/" + illust));
}

void QXYouXiImage::OnPointerClick(const engine::PointerEvent& tap) {
    engine::Image& marker = Marker();
    fill_.Kill();
    marker.fillAmount = 0;
    const engine::Input& input = engine::Runtime::Current().GetInput();
    if (isClick || input.TouchCount() != 1 || input.GetTouch(0).phase == engine::TouchPhase::Moved) return;
    redPointTrans->Rect().SetWorldPosition(engine::Camera::ScreenToWorld(tap.position).xy());
    redPointTrans->SetActive(true);
    fill_ = engine::TweenFill(&marker, 1, 0.5f, engine::Ease::Linear);
    SetAnswerPicture(sp);
    pdBtn = 1;
    // Without the answer button the tap itself is the answer.
    if (useClick1 == 0) OnAnswerBtn();
}

void QXYouXiImage::OnTouch() {
    const engine::Input& input = engine::Runtime::Current().GetInput();
    const int count = input.TouchCount();
    if (count == 0) return;
    const engine::Touch& first = input.GetTouch(0);
    engine::RectTransform& rect = Rect();

    if (first.phase == engine::TouchPhase::Moved && count == 1) {
        isDrag = true;
        const float sx = rect.localScale.x, sy = rect.localScale.y;
        if (sx > 1) {
            tempStartPosition = engine::Camera::ScreenToWorld(input.PointerPosition());
            if (tempLastPosition != Vec3{}) {
                // Moved in world space, so that the picture keeps under the finger whatever
                // the zoom and the canvas scale.
                const Vec2 step = tempStartPosition.xy() - tempLastPosition.xy();
                rect.SetWorldPosition(rect.WorldPosition() + step);
                const Vec2 p = rect.LocalPosition();
                const float bx = kHalfWidth * (sx - 1), by = kHalfHeight * (sy - 1);
                rect.SetLocalPosition({std::clamp(p.x, -bx, bx), std::clamp(p.y, -by, by)});
                LogWorldPosition();
            }
            tempLastPosition = tempStartPosition;
        }
    }

    if (count == 2 && first.phase == engine::TouchPhase::Moved && input.GetTouch(1).phase == engine::TouchPhase::Moved) {
        isDrag = true;
        DoubleTouchCurrDis = engine::Distance(first.position, input.GetTouch(1).position);
        if (DoubleTouchLastDis != 0) {
            const float d = (DoubleTouchCurrDis - DoubleTouchLastDis) / 100;
            const float sx = std::clamp(rect.localScale.x + d, kMinZoom, kMaxZoom);
            const float sy = std::clamp(rect.localScale.y + d, kMinZoom, kMaxZoom);
            rect.localScale = {sx, sy, rect.localScale.z};
            if (d < 0) {
                // Zooming out re-centres every axis that fits inside the new bounds and holds
                // the picture at the edge on an axis where it would stick out.
                auto axis = [](float v, float bound) { return v < -bound ? -bound : v > bound ? bound : 0.f; };
                const Vec2 p = rect.LocalPosition();
                rect.SetLocalPosition({axis(p.x, kHalfWidth * (sx - 1)), axis(p.y, kHalfHeight * (sy - 1))});
            }
        }
        DoubleTouchLastDis = DoubleTouchCurrDis;
    }

    if (first.phase == engine::TouchPhase::Ended || first.phase == engine::TouchPhase::Canceled) {
        tempLastPosition = {};
        DoubleTouchLastDis = 0;
        isDrag = false;
    }
}

void QXYouXiImage::ChangeClickWay() {
    CloseRedPoint();
    useClick1 = useClick1 == 0 ? 1 : 0;
    if (answerBtn) answerBtn->GetObject()->SetActive(useClick1 != 0);
}

void QXYouXiImage::OnAnswerBtn() {
    // One judgement at a time: a second one would judge again and charge twice.
    if (judging_) return;
    isClick = true;
    if (pdBtn != 1) {
        isClick = false;
        if (butTip) butTip->SetActive(true);
        Invoke("guan", 2, [this] { guan(); });
        engine::Log::Debug("请先点击图中您觉得可疑的地方");
        return;
    }
    // Checked before the marker is used: with no stamina the marker stays placed and the
    // picture takes taps again, so the player can answer once stamina is refilled.
    if (UIGameManager::Instance().tili <= 0) {
        isClick = false;
        if (tiliTIP) tiliTIP->SetActive(true);
        return;
    }
    SetAnswerPicture(sp2);
    pdBtn = 0;
    Pulse();
    judging_ = true;
    StartRoutine(ShowResult());
}

void QXYouXiImage::Pulse() {
    pulse_.Kill();
    if (!redPointTrans) return;
    // Four linear quarter-second steps, each from where the previous one ended, run as one
    // tween so that the pulse lasts its second exactly.
    const Vec2 from = redPointTrans->Rect().Size();
    const Vec2 to[kPulseSteps] = {kPulseSize, kMarkerSize, kPulseSize, kMarkerSize};
    engine::Ref<engine::Object> marker = redPointTrans;
    pulse_ = engine::Runtime::Current().GetTweens().Start(redPointTrans.get(), kPulseStep * kPulseSteps, engine::Ease::Linear,
                                                          [marker, from, to](float t) {
        const int step = std::min(static_cast<int>(t * kPulseSteps), kPulseSteps - 1);
        const Vec2 start = step == 0 ? from : to[step - 1];
        if (engine::Object* m = marker.get()) m->Rect().SetSize(engine::Lerp(start, to[step], t * kPulseSteps - static_cast<float>(step)));
    });
}

engine::Routine QXYouXiImage::ShowResult() {
    co_await engine::Wait(1.0f);
    // However the judgement ends, the picture takes taps and the button presses again.
    struct Release {
        QXYouXiImage& self;
        ~Release() { self.isClick = false, self.judging_ = false; }
    } release{*this};
    UIGameManager& manager = UIGameManager::Instance();
    if (redPointTrans) redPointTrans->SetActive(false);
    const Vec2 answer{static_cast<float>(manager.currentSection->answer_x), static_cast<float>(manager.currentSection->answer_y)};
    Rect().localScale = {1, 1, 1};
    Rect().SetLocalPosition({0, 0});
    const Vec2 marker = Marker().Rect().LocalPosition();
    if (engine::Distance(answer, marker) < kHitDistance) {
        manager.OpenPanel(PanelName::RigthtPanel);
    } else {
        manager.tili -= kMissCost;
        if (Tili) Tili->SetText(std::to_string(manager.tili));
        engine::Runtime::Current().GetStore().SetInt("tili", manager.tili);
        manager.OpenPanel(PanelName::NotPanel);
    }
}

void QXYouXiImage::OnDisable() {
    // Switching the picture off stops a judgement under way; nothing may stay locked by it.
    if (judging_) isClick = false;
    judging_ = false;
}

void QXYouXiImage::guan() {
    if (butTip) butTip->SetActive(false);
}

void QXYouXiImage::OnTiliClose() {
    if (tiliTIP) tiliTIP->SetActive(false);
}

}  // namespace casebook
