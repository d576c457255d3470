/*
 * Loads the cases, moves a cursor of case, stage and question through them, and keeps the screens
 * in step with it. Awake settles the language and loads the content; Start restores the saved
 * progress and then derives the opened and solved flags from it. A cursor setter that runs past
 * its range calls the setter one level up, so one step can carry from question to stage to case.
 * The flags live in the loaded records and are reached through the current pointers, while the
 * store keeps only numbers. Screens are reached through the registry by name, and a missing one
 * raises a fault.
 */
#include "core/UIGameManager.h"

#include <nlohmann/json.hpp>

#include "core/GameDataManager.h"
#include "core/LocalizationManager.h"
#include "core/PersonData.h"
#include "platform/Runtime.h"
#include "platform/assets/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/services/Log.h"

namespace casebook {

namespace {

// SetCurrentSectionId rolls over at this number, whatever count of questions the stage really
// holds.
constexpr int kSectionsPerStage = 4;
constexpr const char* kStageConfig = "Json/StageNum/StageConfig";

engine::Runtime& Rt() { return engine::Runtime::Current(); }

std::string MissingPanel(PanelName name) { return "面板" + PanelNameText(name) + "不存在"; }

// What the cursor and the screens rely on beyond the mapping (ids numbered in order, picture
// names inside the resource folder), for a case file that mapped cleanly. The places are JSON
// pointers into the file.
std::vector<std::string> BrokenInvariants(const JsonData& json) {
    // Every problem is collected, not just the first, because Init reports the first one together
    // with the number of the rest.
    std::vector<std::string> problems;
    const auto unsafe = [&](const std::string& name, const std::string& place) {
        if (!name.empty() && !engine::Resources::IsSafeName(name))
            problems.push_back(place + ": '" + name + "' would leave the resource folder");
    };
    for (std::size_t s = 0; s < json.stage.size(); ++s) {
        const StageData& stage = json.stage[s];
        const std::string at = "/stage/" + std::to_string(s);
        // The stage at index 2 must carry id 3: the cursor reaches the next stage by adding 1 to
        // the id, and OpenLevel stops at the first id beyond its limit, so a gap or a swap would
        // strand the cursor or leave stages closed.
        if (stage.stageId != static_cast<int>(s) + 1)
            problems.push_back(at + "/stageId: " + std::to_string(stage.stageId) + ", not " + std::to_string(s + 1) +
                               ": stages are numbered from 1 in order");
        unsafe(stage.illust, at + "/illust");
        for (std::size_t q = 0; q < stage.section.size(); ++q) {
            const SectionData& section = stage.section[q];
            const std::string qat = at + "/section/" + std::to_string(q);
            if (section.sectionId != static_cast<int>(q) + 1)
                problems.push_back(qat + "/sectionId: " + std::to_string(section.sectionId) + ", not " +
                                   std::to_string(q + 1) + ": questions are numbered from 1 in order");
            unsafe(section.answer_image, qat + "/answer_image");
        }
    }
    return problems;
}

}  // namespace

engine::Ref<UIGameManager> UIGameManager::_instance;

// Only the addresses of the empty records are taken here, which is valid although those members
// are declared, and so constructed, after the pointers.
UIGameManager::UIGameManager() : currentSection(&emptySection_), currentStage(&emptyStage_), currentJson(&emptyJson_) {}

UIGameManager& UIGameManager::Instance() {
    if (UIGameManager* m = _instance.get()) return *m;
    RaiseFault("no game manager in the scene");
}

// ---- creation and start ------------------------------------------------------------------

void UIGameManager::Awake() {
    // A second manager must not load the content again or take over the instance. Destruction is
    // flushed later in the frame, so duplicate_ makes Start do nothing if it still runs on this
    // object.
    if (_instance && _instance.get() != this) {
        duplicate_ = true;
        Rt().Destroy(this);
        return;
    }
    _instance = this;
    // Set before Init, which returns early when the configuration is missing; the list is then
    // still reachable.
    jsonDataList = &GameDataManager::Instance().jsonDataList;
    // A stored language wins over the system's. The choice made from the system is not stored
    // here, and any system language other than the two Chinese values gives "En".
    language = Rt().GetStore().GetString(PersonData::language);
    if (language.empty()) {
        const auto system = Rt().GetSystem().Language();
        language = system == engine::SystemLanguage::Chinese || system == engine::SystemLanguage::ChineseSimplified ? "Cn" : "En";
    }
    // Init picks each case file by language, so the language has to be settled first.
    Init();
    LocalizationManager::GetInstance().Init();
}

void UIGameManager::Start() {
    if (duplicate_) return;
    auto& store = Rt().GetStore();
    // While pd reads 0 the fields' starting values are written, with pd set in the same batch.
    // Later starts skip this, so the reads below bring back the stored counters rather than the
    // starting values.
    if (store.GetInt(PersonData::pd) == 0) {
        store.Batch([&] {
            store.SetInt(PersonData::pd, 1);
            store.SetInt(PersonData::tili, tili);
            store.SetInt(PersonData::naozi, naozi);
        });
    }
    tili = store.GetInt(PersonData::tili);
    naozi = store.GetInt(PersonData::naozi);
    if (engine::Object* o = Rt().GetScene().FindActiveByName("PlayButtonAudio"))
        btnAudio = o->GetComponent<engine::AudioSource>();
    if (!btnAudio) engine::Log::Error("the scene has no object PlayButtonAudio with an audio source: buttons make no sound");
    // The order matters: this call restores the highest progress, OpenLevel turns it into flags,
    // and only then is the stage start screen told to refresh. Running OpenLevel first would
    // unlock against maxima still at 0.
    UpdatePersonData();
    OpenLevel();
    CallPanel(PanelName::StageStrart, "ChangeStageStartImage");
    CallPanel(PanelName::StageStrart, "ChangeAllText");
}

// ---- registry ----------------------------------------------------------------------------

void UIGameManager::AddPanel(PanelName name, BasePanel* panel) {
    if (!panelList) panelList.emplace();
    panelList->emplace(name, engine::Ref<BasePanel>(panel));
}

// Faults only when the name has no entry. An entry whose screen is gone is returned as it is,
// which lets GetPanel answer null where Registered raises a fault.
const engine::Ref<BasePanel>& UIGameManager::Entry(PanelName name) const {
    if (panelList)
        if (auto it = panelList->find(name); it != panelList->end()) return it->second;
    RaiseFault(MissingPanel(name));
}

BasePanel& UIGameManager::Registered(PanelName name) const {
    // An entry whose screen has been destroyed has no screen to act on either.
    BasePanel* panel = Entry(name).get();
    if (!panel) RaiseFault(MissingPanel(name));
    return *panel;
}

// Answers false, without a fault, in three cases: no registry yet, no entry under the name, or an
// entry whose screen has been destroyed.
bool UIGameManager::IsRegistered(PanelName name) const {
    return panelList && panelList->contains(name) && panelList->at(name);
}

void UIGameManager::OpenPanel(PanelName name) { Registered(name).Show(); }
void UIGameManager::ClosePanel(PanelName name) { Registered(name).Hide(); }
engine::Object* UIGameManager::GetObj(PanelName name) { return Registered(name).GetObject(); }
void UIGameManager::CloseConfig() { ClosePanel(PanelName::ConfigPanel); }

void UIGameManager::CallPanel(PanelName name, std::string_view method, const std::string& argument) {
    CallByName(*GetObj(name), method, argument);
}

void UIGameManager::PanelTypeError(PanelName name, const BasePanel& panel) {
    const std::string actual = panel.Type() ? panel.Type()->name : "another class";
    RaiseFault("type error: the screen registered under " + PanelNameText(name) + " is a " + actual +
               ", not the class asked for");
}

// ---- content -----------------------------------------------------------------------------

void UIGameManager::Init() {
    auto& loader = GameDataManager::Instance();
    auto& resources = Rt().GetResources();
    // Without a configuration no case is loaded, and GetSectionNum has no row to read for any case
    // id.
    if (loader.UpdateStageNum(resources.LoadText(kStageConfig), kStageConfig) == 0) {
        engine::Log::Error(std::string(kStageConfig) + ": 文件不存在");
        return;
    }
    stageconfig = loader.stageConfig;
    int count = stageconfig.stageNum;
    const int rows = static_cast<int>(stageconfig.stage.size());
    if (count < 0) engine::Log::Error(std::string(kStageConfig) + ": stageNum is " + std::to_string(count) + "; no case is loaded");
    // With stageNum 5 and 3 rows, count drops to 3; otherwise the loop below would index past the
    // end of the rows. Surplus rows are no error: with stageNum 2 and 3 rows, only two cases load.
    if (count > rows) {
        engine::Log::Error(std::string(kStageConfig) + ": stageNum is " + std::to_string(count) + " but there are only " +
                           std::to_string(rows) + " rows in stage; the cases without a row are not loaded");
        count = rows;
    }
    for (int i = 0; i < count; ++i) {
        const UseStageData& row = stageconfig.stage[static_cast<std::size_t>(i)];
        // Only the exact text "Cn" selects the Chinese file; every other value selects the English
        // one.
        const std::string& path = language == "Cn" ? row.CnStagePath : row.EnStagePath;
        const auto text = resources.LoadText(path);
        const std::string which = " (case " + std::to_string(i + 1) + " of " + kStageConfig + ")";
        // A case that cannot be read keeps its place, empty, so that every later case keeps
        // its id and the saved progress still points at the right one.
        if (!text) {
            engine::Log::Error(path + ": no such case file" + which);
            loader.jsonDataList.emplace_back();
            continue;
        }
        // This loop appends only the empty placeholders. The numbering of the cases relies on
        // UpdateData having added the record of a case that it did read.
        if (loader.UpdateData(text, path) == 0) {
            engine::Log::Error(path + ": the case file is empty" + which);
            loader.jsonDataList.emplace_back();
            continue;
        }
        // The cursor counts to 4 regardless of the content: with 3 questions it would stop on an
        // empty fourth, and with 5 the last would be passed over. The case stays loaded; the
        // mismatch is only logged.
        for (const StageData& stage : loader.jsonData.stage)
            if (stage.section.size() != kSectionsPerStage)
                engine::Log::Error(path + ": stage " + std::to_string(stage.stageId) + " has " +
                                   std::to_string(stage.section.size()) + " questions; every stage needs four");
        // A file whose mapping failed has said so already; what did not map reads as zero.
        if (loader.lastProblems > 0) continue;
        const int stages = static_cast<int>(loader.jsonData.stage.size());
        // SetCurrentStageId takes the number of stages from the configuration, not from the case
        // file. With sectionNum 3 and 5 stages in the file, the cursor would leave for the next
        // case after stage 3; with sectionNum 6 it would land on an empty sixth stage.
        if (row.sectionNum != stages)
            engine::Log::Error(std::string(kStageConfig) + ": /stage/" + std::to_string(i) + "/sectionNum: " +
                               std::to_string(row.sectionNum) + ", but " + path + " has " + std::to_string(stages) +
                               " stages");
        if (const auto problems = BrokenInvariants(loader.jsonData); !problems.empty())
            engine::Log::Error(path + ": " + problems.front() +
                               (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more problems)" : ""));
    }
    jsonDataList = &loader.jsonDataList;
}

// ---- lookups -----------------------------------------------------------------------------

JsonData* UIGameManager::FindJson(int jsonId) {
    // An id below 1 is a fault, while one beyond the list gives null. Case 3 is the element at
    // index 2. The pointer leads into the vector itself, so it must not be kept across anything
    // that grows or replaces the list.
    if (jsonId < 1) RaiseFault("GetJsonInfo: case id " + std::to_string(jsonId) + " is below 1");
    if (!jsonDataList || jsonId > static_cast<int>(jsonDataList->size())) return nullptr;
    return &(*jsonDataList)[static_cast<std::size_t>(jsonId - 1)];
}

StageData* UIGameManager::FindStage(int stageId, int jsonId) {
    JsonData* json = FindJson(jsonId);
    if (!json) return nullptr;
    // Searches by id, not by position, so a misnumbered file yields null or another record rather
    // than an index error; of two stages with the same id the first is found.
    for (StageData& s : json->stage)
        if (s.stageId == stageId) return &s;
    return nullptr;
}

SectionData* UIGameManager::FindSection(int sectionId, int stageId, int jsonId) {
    StageData* stage = FindStage(stageId, jsonId);
    if (!stage) return nullptr;
    for (SectionData& q : stage->section)
        if (q.sectionId == sectionId) return &q;
    return nullptr;
}

const JsonData& UIGameManager::GetJsonInfo(int jsonId) const {
    static const JsonData empty;
    // The cast only lets the const lookups share the mutable search, which changes nothing itself.
    // An id below 1 still faults here; the shared empty record covers only what is not found.
    const JsonData* found = const_cast<UIGameManager*>(this)->FindJson(jsonId);
    return found ? *found : empty;
}

const StageData& UIGameManager::GetStage(int stageId, int jsonId) const {
    static const StageData empty;
    const StageData* found = const_cast<UIGameManager*>(this)->FindStage(stageId, jsonId);
    return found ? *found : empty;
}

const SectionData& UIGameManager::GetSection(int sectionId, int stageId, int jsonId) const {
    static const SectionData empty;
    const SectionData* found = const_cast<UIGameManager*>(this)->FindSection(sectionId, stageId, jsonId);
    return found ? *found : empty;
}

int UIGameManager::GetSectionNum(int stageId) const {
    // Checks against the configuration rows, so a case whose file could not be read still has a
    // stage count, and the cursor can pass through it.
    if (stageId < 1 || stageId > static_cast<int>(stageconfig.stage.size()))
        RaiseFault("GetSectionNum: case " + std::to_string(stageId) + " has no row in " + kStageConfig +
                   " (index out of range)");
    return stageconfig.stage[static_cast<std::size_t>(stageId - 1)].sectionNum;
}

// ---- cursor ------------------------------------------------------------------------------

void UIGameManager::UpdateSection() {
    SectionData* found = FindSection(currentSectionId, currentStageId, currentJsonId);
    // The manager's empty record is reset before use, because flags may have been set on it
    // through currentSection while it stood in for an earlier missing question.
    currentSection = found ? found : &(emptySection_ = SectionData{});
    // The screens are called after the pointer has moved, so they read the new question. If one of
    // them is not registered, the fault also skips those after it and the rest of the calling
    // setter.
    CallPanel(PanelName::QuestionPanel, "ChangeInfo");
    CallPanel(PanelName::HintPanel, "ChanegeHintInfo");
    CallPanel(PanelName::SolvePanel, "ChangeRightImageAndText");
}

void UIGameManager::UpdateStage() {
    StageData* found = FindStage(currentStageId, currentJsonId);
    currentStage = found ? found : &(emptyStage_ = StageData{});
    CallPanel(PanelName::GamePanel, "ChangeImage");
}

void UIGameManager::UpdateJson() {
    JsonData* found = FindJson(currentJsonId);
    currentJson = found ? found : &(emptyJson_ = JsonData{});
}

void UIGameManager::SetCurrentSectionId(int value, CursorMove move) {
    int a = value < 1 ? 1 : value;
    // From question 4 of stage 2, a value of 5 moves to stage 3, question 1. The excess is not
    // carried over: 9 would also move a single stage on. If stage 2 was the last of its case, the
    // call below moves on to stage 1 of the next case.
    if (a > kSectionsPerStage) {
        SetCurrentStageId(currentStageId + 1, move);
        playNum += 1;
        // SetCurrentStageId has already repointed currentStage, so the flag lands on the new
        // stage. If that stage does not exist, it lands on the manager's empty record and the
        // content is untouched.
        currentStage->isStageOpen = true;
        // A stage without questions is a content error, reported when the content loaded.
        if (!currentStage->section.empty()) currentStage->section.front().isSectionOpen = true;
        CallPanel(PanelName::StageStrart, "ChangeAllText");
        // The screen is refreshed before it is shown. Both calls run while currentSectionId still
        // holds the question just left, since it changes only below.
        OpenPanel(PanelName::StageStrart);
        a = 1;
    }
    currentSectionId = a;
    UpdateSection();
    // The highest question belongs to the highest stage of the highest case: replaying an
    // earlier case's stage of the same number must not raise it.
    if (move == CursorMove::Advance && currentSectionId > maxSectionId && currentStageId == maxStageId &&
        currentJsonId == maxJsonId)
        maxSectionId = currentSectionId;
}

void UIGameManager::SetCurrentStageId(int value, CursorMove move) {
    int a = value < 1 ? 1 : value;
    // Read before any change of case: the limit is that of the case being left.
    const int n = GetSectionNum(currentJsonId);
    // In a case with 5 stages, a value of 6 gives stage 1 of the next case. After the last case
    // the cursor goes on to an id without content, where the current pointers rest on empty
    // records.
    if (a > n) {
        SetCurrentJsonId(currentJsonId + 1, move);
        CallPanel(PanelName::StageStrart, "ChangeStageStartImage");
        a = 1;
    }
    currentStageId = a;
    UpdateStage();
    if (move == CursorMove::Advance && currentStageId > maxStageId && currentJsonId == maxJsonId) {
        maxStageId = currentStageId;
        // The old value belonged to the previous stage. Left at 4, it would make OpenLevel mark
        // questions 1 to 3 of the newly reached stage as solved.
        maxSectionId = 1;
    }
}

void UIGameManager::SetCurrentJsonId(int value, CursorMove move) {
    const int v = value < 1 ? 1 : value;
    // The stage and question ids keep their old values here, so until the caller sets them the
    // cursor can name a stage that the new case does not have.
    currentJsonId = v;
    JsonData* found = FindJson(v);
    currentJson = found ? found : &(emptyJson_ = JsonData{});
    // A new highest case starts at its first question: nothing of it has been played yet.
    if (move == CursorMove::Advance && currentJsonId > maxJsonId) {
        maxJsonId = currentJsonId;
        maxStageId = 1;
        maxSectionId = 1;
    }
}

// ---- saved progress ----------------------------------------------------------------------

void UIGameManager::UpdatePersonData() {
    auto& store = Rt().GetStore();
    // Ids start at 1, so a stored 0 counts as nothing reached yet and becomes 1. Other values pass
    // through unchanged.
    auto atLeastOne = [&](const char* key) {
        const int v = store.GetInt(key);
        return v == 0 ? 1 : v;
    };
    maxJsonId = atLeastOne(PersonData::maxJsonId);
    maxStageId = atLeastOne(PersonData::maxStageId);
    maxSectionId = atLeastOne(PersonData::maxSectionId);
    // The saved highest progress is the record; the saved cursor only says where to resume.
    // A cursor beyond it was chosen from the lists (after the open button, say) and must not
    // make the unlock pass mark everything before it solved.
    SetCurrentJsonId(store.GetInt(PersonData::CurrentJsonId), CursorMove::Browse);
    // The case has to be restored before the stage, whose limit depends on it, and the stage
    // before the question, which is looked up within it. A saved stage beyond the case's count
    // moves on to the next case, just as it would in play.
    SetCurrentStageId(store.GetInt(PersonData::CurrentStageId), CursorMove::Browse);
    SetCurrentSectionId(store.GetInt(PersonData::CurrentSectionId), CursorMove::Browse);
    isShow = store.GetInt(PersonData::isShow);
}

void UIGameManager::Save() {
    auto& store = Rt().GetStore();
    // The counters tili and naozi, the language and isShow are not part of this save.
    store.Batch([&] {
        store.SetInt(PersonData::CurrentJsonId, currentJsonId);
        store.SetInt(PersonData::CurrentStageId, currentStageId);
        store.SetInt(PersonData::CurrentSectionId, currentSectionId);
        store.SetInt(PersonData::maxJsonId, maxJsonId);
        store.SetInt(PersonData::maxStageId, maxStageId);
        store.SetInt(PersonData::maxSectionId, maxSectionId);
    });
}

// ---- unlock ------------------------------------------------------------------------------

void UIGameManager::OpenLevel() {
    if (!jsonDataList) return;
    // Only the presence of the key counts, not its value. It decides whether the highest question
    // reached is also marked solved or merely opened.
    const bool over = Rt().GetStore().HasKey(PersonData::Over);
    auto solveAll = [](StageData& stage) {
        stage.isStageOpen = true;
        for (SectionData& q : stage.section) q.isSectionOpen = q.isPrefect = true;
    };
    // With maxima of case 2, stage 3, question 2, all of case 1 and stages 1 and 2 of case 2 are
    // marked solved. In stage 3, question 1 is solved, question 2 is opened, and questions 3 and 4
    // are left alone. Flags are only ever set here, so running the pass again cannot close
    // anything.
    for (std::size_t i = 0; i < jsonDataList->size(); ++i) {
        JsonData& json = (*jsonDataList)[i];
        const int c = static_cast<int>(i) + 1;
        if (c < maxJsonId) {
            for (StageData& stage : json.stage) solveAll(stage);
            continue;
        }
        if (c > maxJsonId) break;
        for (StageData& stage : json.stage) {
            if (stage.stageId < maxStageId) {
                solveAll(stage);
            } else if (stage.stageId == maxStageId) {
                stage.isStageOpen = true;
                for (SectionData& q : stage.section) {
                    // Stopping here relies on the questions being in ascending id order, which the
                    // load checks but does not enforce.
                    if (q.sectionId > maxSectionId) break;
                    q.isSectionOpen = true;
                    if (q.sectionId < maxSectionId || over) q.isPrefect = true;
                }
            }
        }
        break;
    }
    if (jsonDataList->empty()) return;
    // These stages are opened but not marked solved. An Openlevel of 2 opens stages 1 and 2 with
    // all their questions; 0 opens none, as ids start at 1.
    for (StageData& stage : jsonDataList->front().stage) {
        if (stage.stageId > Openlevel) break;
        stage.isStageOpen = true;
        for (SectionData& q : stage.section) q.isSectionOpen = true;
    }
}

void UIGameManager::Open() {
    if (!jsonDataList) return;
    // Opens everything without marking it solved. Neither the maxima nor the store change, so
    // after a restart the flags come from OpenLevel alone.
    for (JsonData& json : *jsonDataList)
        for (StageData& stage : json.stage) {
            stage.isStageOpen = true;
            for (SectionData& q : stage.section) q.isSectionOpen = true;
        }
}

// ---- other operations --------------------------------------------------------------------

void UIGameManager::OpenAnswer() {
    // The flag serves a single opening. It is cleared last, so a fault in either panel call leaves
    // the request standing.
    if (!openAnswer) return;
    ClosePanel(PanelName::HintPanel);
    OpenPanel(PanelName::SolvePanel);
    openAnswer = false;
}

void UIGameManager::Comment() {
    GoWeb();
    engine::Log::Debug("这里是安卓设备");
}

void UIGameManager::GoWeb() { Rt().GetSystem().OpenUrl(storeUrl); }

void UIGameManager::ChangeLaug() { StartRoutine(LocalizationManager::GetInstance().Read()); }

// ---- dump --------------------------------------------------------------------------------

void UIGameManager::AddToDump(nlohmann::json& out) {
    // Uses TryInstance so that a dump also works without a manager; the keys are then the same,
    // with an empty list and nulls.
    UIGameManager* m = TryInstance();
    if (!m) {
        out["shown"] = nlohmann::json::array();
        for (const char* key : {"cursor", "max", "tili", "naozi", "language", "playNum"}) out[key] = nullptr;
        return;
    }
    nlohmann::json shown = nlohmann::json::array();
    // Screens are listed in the map's key order, not the order in which they were opened, and
    // destroyed ones are skipped.
    if (m->panelList)
        for (const auto& [name, panel] : *m->panelList)
            if (panel && panel->IsShow()) shown.push_back(PanelNameText(name));
    out["shown"] = shown;
    out["cursor"] = {{"json", m->currentJsonId}, {"stage", m->currentStageId}, {"section", m->currentSectionId}};
    out["max"] = {{"json", m->maxJsonId}, {"stage", m->maxStageId}, {"section", m->maxSectionId}};
    out["tili"] = m->tili;
    out["naozi"] = m->naozi;
    out["language"] = m->language;
    out["playNum"] = m->playNum;
}

}  // namespace casebook
