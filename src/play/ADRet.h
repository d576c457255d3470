#pragma once
// The two reward offers: a rewarded video refills 50 stamina or 50 brain points. A stamina
// credit lands when its gain label has floated up, a second after the reward.
#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/Text.h"

namespace casebook {

class ADRet : public engine::Component {
public:
    static constexpr int kReward = 50;
    // At or above this much stamina no video is offered.
    static constexpr int kStaminaCap = 990;
    static constexpr engine::Color kLabelColor{56 / 255.f, 12 / 255.f, 13 / 255.f, 1};
    static constexpr float kLabelRestY = 475.5f, kLabelRiseY = 523;

    engine::Ref<engine::Object> nao;
    engine::Ref<engine::Object> ti;
    engine::Ref<engine::Text> naotxt;
    engine::Ref<engine::Text> titxt;
    engine::Ref<engine::Text> titxtcon;
    engine::Ref<engine::Object> Jia;

    void naoOpen();
    void naoOver();
    void tiOpen();
    void tiOver();
    void naoziOnClick();
    void tiliOnClick();

    // What the videos' rewards do.
    void CreditBrainPoints();
    void StartStaminaCredit();

private:
    // A rewarded video whose reward runs the given credit, if this component is still there.
    void AskForVideo(void (ADRet::*reward)());
    void CreditStamina();
};

}  // namespace casebook
