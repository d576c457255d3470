/*
 * Wires both buttons at start, then hides the panel; either button hides it again, and the review
 * button first calls the manager's Comment while isShow is 0.
 */
#include "ads/ReviewPanel.h"

#include "core/PersonData.h"
#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "platform/scene/Object.h"

namespace casebook {

void ReviewPanel::Start() {
    noThanksBtn = &FindOrFail<engine::Button>("bg/NoThanksBtn");
    reviewBtn = &FindOrFail<engine::Button>("bg/ReviewBtn");
    noThanksBtn->onClick.AddListener([this] { OnNoThanksBtn(); });
    reviewBtn->onClick.AddListener([this] { OnReviewBtn(); });
    GetObject()->SetActive(false);
}

void ReviewPanel::OnNoThanksBtn() { GetObject()->SetActive(false); }

void ReviewPanel::OnReviewBtn() {
    UIGameManager& manager = UIGameManager::Instance();
    if (manager.isShow == 0) {
        manager.Comment();
        // Set in memory as well as in the store, so a second press in this run skips Comment and
        // just closes.
        manager.isShow = 1;
        engine::Runtime::Current().GetStore().SetInt(PersonData::isShow, 1);
    }
    GetObject()->SetActive(false);
}

}  // namespace casebook
