/*
 * Builds the diary from the manager's cursor and slides it in and out. Show calls Init, which
 * replaces the lines and leaves it to Hide2 to fit them to the current question, and then starts
 * the slide; the close button slides the sheet back and hides the screen at the end. Both
 * directions share one tween handle, and what must wait for the movement runs as its completion
 * callback.
 */
#include "screens/QXLogPanel.h"

#include <string>

#include "core/GameFault.h"
#include "core/UIGameManager.h"
#include "platform/Runtime.h"
#include "platform/ui/Text.h"
#include "platform/ui/Tweening.h"

namespace casebook {

namespace {

// The question at position i of the stage under the cursor; one the stage lacks reads as an
// empty question.
const SectionData& QuestionAt(std::size_t i) {
    // Static because a reference is returned: a local empty question would be gone before the
    // caller reads it.
    static const SectionData empty;
    const auto& questions = UIGameManager::Instance().currentStage->section;
    return i < questions.size() ? questions[i] : empty;
}

std::string Heading(std::size_t i) {
    const SectionData& q = QuestionAt(i);
    return std::to_string(i + 1) + ":" + q.sectionName + " " + q.question;
}

engine::Text& LineText(engine::Object& line) {
    auto* text = line.GetComponentInChildren<engine::Text>();
    if (!text) RaiseFault(line.Path() + ": a diary line has no text label");
    return *text;
}

}  // namespace

void QXLogPanel::Start() {
    BasePanel::Start();
    UIGameManager::Instance().AddPanel(PanelName::LogPanel, this);
    closeBtn = &FindOrFail<engine::Button>("bg/ShowTextBG/CloseBtn");
    closeBtn->onClick.AddListener([this] { OnCloseBtn(); });
    Hide();
}

engine::Object& QXLogPanel::Sheet() const {
    if (!LogPanel) RaiseFault(GetObject()->Path() + ": the diary has no sheet to slide (LogPanel)");
    return *LogPanel;
}

void QXLogPanel::Show() {
    BasePanel::Show();
    // Without a manager there is no cursor to read, so the sheet slides in with the lines it has.
    if (UIGameManager::TryInstance()) Init();
    engine::Ref<engine::Object> shade = dd;
    Slide(kShownX, [shade] {
        if (engine::Object* o = shade.get()) o->SetActive(true);
    });
}

void QXLogPanel::Slide(float toX, std::function<void()> done) {
    // Killed first so that reopening during the slide out does not end in the old callback's Hide.
    slide_.Kill();
    slide_ = engine::TweenLocalX(&Sheet(), toX, kSlideSeconds, engine::Ease::Linear);
    slide_.OnComplete(std::move(done));
}

void QXLogPanel::Init() {
    if (!textPrefab) RaiseFault(GetObject()->Path() + ": the diary has no line template (textPrefab)");
    if (!content) RaiseFault(GetObject()->Path() + ": the diary has no place for its lines (content)");
    auto& rt = engine::Runtime::Current();
    // Init fills the slots together, so an empty first slot means no lines have been built yet.
    if (gameObjects[0])
        for (auto& line : gameObjects)
            if (line) rt.Destroy(line.get());
    for (std::size_t i = 0; i < gameObjects.size(); ++i) {
        engine::Object* line = rt.Instantiate(*textPrefab, content.get());
        // The answer in full-width parentheses on a line of its own.
        LineText(*line).SetText(Heading(i) + "\n（" + QuestionAt(i).answer + "）\n");
        gameObjects[i] = line;
    }
    Hide2();
}

// currentSectionId counts from 1 and the slots from 0. With 3, slots 0 and 1 keep their answers,
// slot 2 is rewritten as its heading alone and slot 3 is hidden.
void QXLogPanel::Hide2() {
    const int current = UIGameManager::Instance().currentSectionId;
    for (auto& line : gameObjects)
        if (line) line->SetActive(true);
    for (std::size_t i = 0; i < gameObjects.size(); ++i) {
        engine::Object* line = gameObjects[i].get();
        if (!line) continue;
        const int position = static_cast<int>(i);
        if (position > current - 1) line->SetActive(false);
        if (position == current - 1) LineText(*line).SetText(Heading(i));
    }
}

void QXLogPanel::OnCloseBtn() {
    if (dd) dd->SetActive(false);
    engine::Ref<QXLogPanel> self(this);
    Slide(kHiddenX, [self] {
        if (QXLogPanel* panel = self.get()) panel->Hide();
    });
}

}  // namespace casebook
