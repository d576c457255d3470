#pragma once
// The one central object of the game: the screen registry, the loaded content, the progress
// cursor with the highest progress reached, the counters, the language and the two audio
// sources. Every other part reaches it through Instance().
//
// Calls from the core up to the screens of the layers above (the cursor refreshing the
// question screen, say) go through the registry by method name: CallPanel(name, "ChangeInfo")
// calls the method registered under that name on the component of GetObj(name) that offers
// it. A screen with no registration, or no component offering the method, is a fault that
// ends the current handler (the frame loop logs it, the game goes on).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "core/BasePanel.h"
#include "core/ContentData.h"
#include "core/GameFault.h"
#include "core/PanelName.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/ui/AudioSource.h"

namespace casebook {

// How a move of the cursor treats the highest progress. Advance (solving a question, the
// restore at start) raises it by the cursor's rules; Browse (choosing a stage or a question
// from the lists) moves the cursor, unlocks and refreshes the same way but never raises it,
// so that looking at a later question does not count it as reached.
enum class CursorMove { Advance, Browse };

class UIGameManager : public engine::Component {
public:
    UIGameManager();

    // The live manager; a fault when there is none (the manager of an unloaded scene no
    // longer counts). TryInstance gives null instead.
    static UIGameManager& Instance();
    static UIGameManager* TryInstance() { return _instance.get(); }

    // ---- fields -------------------------------------------------------------------------
    // Absent until the first registration.
    std::optional<std::map<PanelName, engine::Ref<BasePanel>>> panelList;
    // The loader's own list (GameDataManager::Instance().jsonDataList): case id n at n-1.
    std::vector<JsonData>* jsonDataList = nullptr;
    engine::Ref<engine::AudioSource> btnAudio;
    engine::Ref<engine::AudioSource> audioSource;
    // The records under the cursor: the content's own records, so that flags set on them
    // (opened, solved) are the content's. Never null: where the cursor points at nothing they
    // point at an empty record of the manager's own.
    SectionData* currentSection;
    StageData* currentStage;
    JsonData* currentJson;
    std::string language;
    int currentSectionId = 0;
    int currentStageId = 0;
    int currentJsonId = 0;
    int playNum = 1;
    int maxJsonId = 0;
    int maxStageId = 0;
    int maxSectionId = 0;
    StageConfigData stageconfig;
    bool openAnswer = false;
    int isShow = 0;
    int naozi = 50;
    int tili = 50;
    // Set with the scene: stages of the first case opened whatever the progress.
    int Openlevel = 0;
    // Set with the scene: the game's store page (Comment, GoWeb).
    std::string storeUrl;

    // ---- registry ----------------------------------------------------------------------
    // A second registration under a name already taken is ignored; the first one stays.
    void AddPanel(PanelName name, BasePanel* panel);
    // These fail with "面板{name}不存在" when nothing is registered under the name.
    void OpenPanel(PanelName name);
    void ClosePanel(PanelName name);
    engine::Object* GetObj(PanelName name);
    // The registered screen as T; null for an entry whose screen is gone; a screen of
    // another class is a type error.
    template <class T>
    T* GetPanel(PanelName name);
    void CloseConfig();
    // Calls method by name on the registered screen's object (see the top of this file).
    void CallPanel(PanelName name, std::string_view method, const std::string& argument = {});
    bool IsRegistered(PanelName name) const;

    // ---- content -----------------------------------------------------------------------
    // Loads the stage configuration and every case file of the manager's language.
    void Init();

    // ---- cursor ------------------------------------------------------------------------
    int CurrentSectionId() const { return currentSectionId; }
    int CurrentStageId() const { return currentStageId; }
    int CurrentJsonId() const { return currentJsonId; }
    // The question within the stage: below 1 is 1; above 4 moves one stage on (question 1,
    // stage opened, stage start screen refreshed and shown). Refreshes the question, hint
    // and solution screens.
    void SetCurrentSectionId(int value, CursorMove move = CursorMove::Advance);
    // The stage within the case: below 1 is 1; beyond the case's stages moves one case on.
    // Refreshes the game screen.
    void SetCurrentStageId(int value, CursorMove move = CursorMove::Advance);
    // The case: below 1 is 1, no upper bound. Refreshes nothing; set the stage and the
    // question after it.
    void SetCurrentJsonId(int value, CursorMove move = CursorMove::Advance);

    void UpdateSection();
    void UpdateStage();
    void UpdateJson();

    // Lookups change nothing; what they do not find is an empty record.
    const JsonData& GetJsonInfo(int jsonId) const;
    const StageData& GetStage(int stageId, int jsonId) const;
    const SectionData& GetSection(int sectionId, int stageId, int jsonId) const;
    // Takes a case id: the number of stages of that case. A case without a configuration
    // row is a fault.
    int GetSectionNum(int stageId) const;

    // ---- saved progress ----------------------------------------------------------------
    void UpdatePersonData();
    // The cursor and the highest progress, in one store batch.
    void Save();

    // ---- unlock ------------------------------------------------------------------------
    void OpenLevel();
    void Open();

    // ---- other operations for controls and other screens -----------------------------
    void ChangeLaug();
    void OpenAnswer();
    void Comment();
    void GoWeb();
    void Share() {}

    // The manager's part of the automation dump: shown, cursor, max, tili, naozi, language,
    // playNum.
    static void AddToDump(nlohmann::json& out);

    void Awake() override;
    void Start() override;

private:
    static engine::Ref<UIGameManager> _instance;
    const engine::Ref<BasePanel>& Entry(PanelName name) const;
    BasePanel& Registered(PanelName name) const;
    [[noreturn]] static void PanelTypeError(PanelName name, const BasePanel& panel);

    JsonData* FindJson(int jsonId);
    StageData* FindStage(int stageId, int jsonId);
    SectionData* FindSection(int sectionId, int stageId, int jsonId);

    SectionData emptySection_;
    StageData emptyStage_;
    JsonData emptyJson_;
    bool duplicate_ = false;
};

template <class T>
T* UIGameManager::GetPanel(PanelName name) {
    BasePanel* panel = Entry(name).get();
    if (!panel) return nullptr;
    T* typed = dynamic_cast<T*>(panel);
    if (!typed) PanelTypeError(name, *panel);
    return typed;
}

}  // namespace casebook
