/*
 * Leaves a play screen for the case list, opening the list before anything is closed.
 */
#include "play/PlayHelpers.h"

#include "core/UIGameManager.h"

namespace casebook {

void BackToCaseList(BasePanel& from) {
    UIGameManager& manager = UIGameManager::Instance();
    manager.OpenPanel(PanelName::ChoiceLevelPanel);
    manager.ClosePanel(PanelName::GamePanel);
    from.Hide();
}

}  // namespace casebook
