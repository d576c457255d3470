/*
 * Makes the core components known by name to the scene loader and connects the game's own state to
 * the automation dump. BasePanel's entry is the shared one: panels registered by the other layers
 * refer to it through Inherit instead of listing Show and Hide again.
 */
#include "app/Setup.h"
#include "core/BasePanel.h"
#include "core/GameTitleText.h"
#include "core/LocalizationText.h"
#include "core/Test.h"
#include "core/TextHelp.h"
#include "core/UICamera.h"
#include "core/UIGameManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace casebook {

void RegisterCore() {
    auto& r = engine::ComponentRegistry::Instance();
    // Screens of every layer inherit these, so that a control can show or hide its screen.
    r.Register<BasePanel>("BasePanel").Method("Show", &BasePanel::Show).Method("Hide", &BasePanel::Hide);
    // No BasePanel here: Open and CloseConfig are this class's own methods, not Show and Hide
    // under other names.
    r.Register<UIGameManager>("UIGameManager")
        .Field("Openlevel", &UIGameManager::Openlevel)
        .Field("storeUrl", &UIGameManager::storeUrl)
        .Method("CloseConfig", &UIGameManager::CloseConfig)
        .Method("Open", &UIGameManager::Open)
        .Method("ChangeLaug", &UIGameManager::ChangeLaug)
        .Method("OpenAnswer", &UIGameManager::OpenAnswer)
        .Method("Comment", &UIGameManager::Comment)
        .Method("GoWeb", &UIGameManager::GoWeb)
        .Method("Share", &UIGameManager::Share)
        .Method("UpdateJson", &UIGameManager::UpdateJson);
    // A bare entry is still needed, since it is what lets a scene name the class.
    r.Register<UICamera>("UICamera");
    r.Register<GameTitleText>("GameTitleText")
        .Inherit<BasePanel>()
        .Field("TitleText", &GameTitleText::TitleText)
        .Method("UpdateTitleText", &GameTitleText::UpdateTitleText);
    r.Register<LocalizationText>("LocalizationText");
    r.Register<TextHelp>("TextHelp").Method("SetMyText", &TextHelp::SetMyText);
    r.Register<Test>("Test").Method("Init", &Test::Init).Method("JsonData", &Test::JsonData).Method("StageConfig", &Test::StageConfig);
    // DumpState calls this hook last, after its own keys are filled in.
    SetDumpExtension(&UIGameManager::AddToDump);
}

}  // namespace casebook
