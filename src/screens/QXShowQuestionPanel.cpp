/*
 * Creates the four entries in Start and afterwards refreshes them in place: UpdateQuestion has
 * each entry read its question again through the manager's cursor, so it must be called after the
 * cursor has moved to another stage.
 */
#include "screens/QXShowQuestionPanel.h"

#include <string>

#include "screens/ScreenLinks.h"
#include "core/UIGameManager.h"
#include "platform/Runtime.h"

namespace casebook {

namespace {

constexpr int kQuestionsPerStage = 4;

}  // namespace

void QXShowQuestionPanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::ShowSectionQuestionPanel, this);
    questionList.clear();
    contentTrans = &FindOrFail("Question Scroll View/Viewport/Content");
    questionObj = LoadEntryTemplate("Prefab/Question");
    Init();
    Hide();
}

void QXShowQuestionPanel::Init() {
    ClearQuestionList();
    for (int id = 1; id <= kQuestionsPerStage; ++id) {
        QXQuestion& question = MakeEntry<QXQuestion>(*questionObj, *contentTrans, "Question" + std::to_string(id), "QXQuestion");
        questionList.emplace_back(&question);
        // Set before Init, which writes the number into the title: entry 2 reads QUESTION.2.
        question.questionId = id;
        question.Init();
    }
}

void QXShowQuestionPanel::ClearQuestionList() {
    auto& rt = engine::Runtime::Current();
    for (const auto& question : questionList)
        if (question) rt.Destroy(question->GetObject());
    questionList.clear();
}

void QXShowQuestionPanel::UpdateQuestion() {
    for (std::size_t i = 0; i < contentTrans->ChildCount(); ++i) {
        engine::Object* child = contentTrans->Child(i);
        // Destroyed entries stay among the children until the end of the frame, so after a rebuild
        // the old ones are passed over.
        if (child->PendingDestroy()) continue;
        if (auto* question = child->GetComponent<QXQuestion>()) {
            question->ChangeQuestionImage();
            question->ChangeContentText();
        }
    }
}

}  // namespace casebook
