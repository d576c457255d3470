/*
 * Plays the part of the phone's activity on the desktop: it accepts the game's host calls and
 * shows banners, a rewarded video and toasts as overlay cards. OnCallStatic hands out the activity
 * object, and OnCall matches a method by name and argument types, then lets the entry change this
 * host's state. Refresh copies that state onto the cards, after each accepted call and on every
 * Frame. The state lives here and not in the cards, so it survives a scene change and is shown
 * again once Overlay has rebuilt them.
 */
#include "platform/host/DesktopHost.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/services/Log.h"

namespace engine {

namespace {

// Game time is summed from float frame lengths; a countdown that has "just" run out must
// count as run out.
constexpr double kTimeSlack = 1e-4;

// One letter per argument: 's' a text, 'i' an integer, as the activity's method signatures go.
std::string Signature(const HostArgs& args) {
    std::string s;
    for (const HostArg& a : args) s += std::holds_alternative<std::string>(a) ? 's' : 'i';
    return s;
}

// Writes a signature out for log messages: "si" becomes "(text, integer)" and an empty one "()".
std::string Spelled(std::string_view signature) {
    std::string out;
    for (char k : signature) out += std::string(out.empty() ? "" : ", ") + (k == 's' ? "text" : "integer");
    return "(" + out + ")";
}

// std::get throws when the argument is not a text, so this is called only after the signature has
// been checked.
const std::string& TextArg(const HostArgs& args, std::size_t i) { return std::get<std::string>(args[i]); }

}  // namespace

DesktopHost::~DesktopHost() {
    // The video's close button calls into this host: its overlay must not outlive it.
    if (Object* root = cards_.root.get())
        if (Scene* s = root->GetScene(); s && s->Overlay() == root) s->SetOverlay(nullptr);
}

// Unknown classes and methods are only debug messages, while wrong arguments to GetInstance give a
// warning. In all these cases the callback object stays as it was; a later valid call replaces it.
std::optional<HostObject> DesktopHost::OnCallStatic(std::string_view hostClass, std::string_view method, const HostArgs& args) {
    if (hostClass != kActivityClass) {
        Log::Debug("host: no class '" + std::string(hostClass) + "'");
        return std::nullopt;
    }
    if (method != "GetInstance") {
        Log::Debug("host: " + std::string(hostClass) + " has no static method '" + std::string(method) + "'");
        return std::nullopt;
    }
    if (Signature(args) != "s") {
        Log::Warning("host call GetInstance" + Spelled(Signature(args)) + ": the activity has GetInstance(text), the name of the object for its callbacks");
        return std::nullopt;
    }
    mainObject_ = TextArg(args, 0);
    return kActivity;
}

void DesktopHost::OnCall(HostObject target, std::string_view method, const HostArgs& args) {
    if (target != kActivity) {
        Log::Debug("host: " + std::string(method) + " called on object " + std::to_string(target.id) + ", which the host never gave out");
        return;
    }
    using Run = void (*)(DesktopHost&, const HostArgs&);
    // A row is matched by name and signature together, so overloads are separate rows. The
    // functions capture nothing and get the host as a parameter, which lets one static table serve
    // every host.
    struct Entry {
        std::string_view name, signature;
        Run run;  // null: accepted, with nothing to show on the desktop
    };
    // The activity's methods; "Init" is overloaded, one signature per ad network.
    static const Entry kMethods[] = {
        {"Init", "ssssssssss", [](DesktopHost& h, const HostArgs& a) { h.Init(a); }},
        {"Init_Banner600_500", "iiiiii",
         [](DesktopHost& h, const HostArgs& a) {
             // The first five are the network's own layout hints; the sixth places the rectangle.
             h.rectBottom_ = std::max(0, std::get<std::int32_t>(a[5]));
             // This flag only decides whether showing the rectangle logs a note; without it the
             // rectangle is still shown, at the current rectBottom_.
             h.rectPrepared_ = true;
         }},
        {"Init_VRewardVideo", "s", [](DesktopHost& h, const HostArgs& a) { h.mainRewardObject_ = TextArg(a, 0); }},
        {"BannerloadExpressAd_600_90", "", [](DesktopHost& h, const HostArgs&) { h.mainBanner_ = true; }},
        {"CloseBanner600_90", "", [](DesktopHost& h, const HostArgs&) { h.mainBanner_ = false; }},
        {"BannerloadExpressAd_600_500_custom", "",
         [](DesktopHost& h, const HostArgs&) {
             if (!h.rectPrepared_) Log::Info("host: the rectangle is shown before Init_Banner600_500 placed it; it sits on the screen's bottom");
             h.rectShown_ = true;
         }},
        {"CloseBanner600_500_custom", "", [](DesktopHost& h, const HostArgs&) { h.rectShown_ = false; }},
        {"VRewardVideo", "",
         [](DesktopHost& h, const HostArgs&) { h.StartVideo(h.mainRewardObject_.empty() ? h.mainObject_ : h.mainRewardObject_); }},
        {"makeToast", "s", [](DesktopHost& h, const HostArgs& a) { h.ShowToast(TextArg(a, 0)); }},
        {"Splash", "s", nullptr},
        {"Init_Banner600_90", "", nullptr},
        {"Init_Interaction", "", nullptr},
        {"InteractionloadAd", "", nullptr},
        {"Init_FkInformation", "", nullptr},
        {"OkFKInformation_custom", "", nullptr},
        {"CloseFkInformation_custom", "", nullptr},
        {"OkFKInformation", "", nullptr},
        {"CloseFkInformation", "", nullptr},
        // The second network.
        {"Init", "sssss", [](DesktopHost& h, const HostArgs& a) { h.Init(a); }},
        {"InitBanner", "", nullptr},
        {"ShowBanner", "", [](DesktopHost& h, const HostArgs&) { h.secondBanner_ = true; }},
        {"HidBanner", "", [](DesktopHost& h, const HostArgs&) { h.secondBanner_ = false; }},
        {"InitInters", "", nullptr},
        {"ShowInters", "", nullptr},
        {"InitNative", "", nullptr},
        {"ShowNative", "", nullptr},
        {"HidNative", "", nullptr},
        {"InitRward", "s", [](DesktopHost& h, const HostArgs& a) { h.secondRewardObject_ = TextArg(a, 0); }},
        {"ShowReward", "", [](DesktopHost& h, const HostArgs&) { h.StartVideo(h.secondRewardObject_); }},
    };

    const std::string signature = Signature(args);
    // Collects the signatures of rows whose name matches but whose arguments do not. It tells an
    // unknown method from a wrong call: makeToast with an integer logs "makeToast(integer): the
    // activity has makeToast(text)".
    std::string known;
    for (const Entry& e : kMethods) {
        if (e.name != method) continue;
        if (e.signature == signature) {
            if (e.run) e.run(*this, args);
            else Log::Info("host: " + std::string(method) + " (nothing to show on the desktop)");
            // Shows the new state at once instead of at the next frame.
            Refresh();
            return;
        }
        known += (known.empty() ? "" : " or ") + std::string(method) + Spelled(e.signature);
    }
    if (known.empty()) Log::Debug("host: the activity has no method '" + std::string(method) + "'");
    else Log::Warning("host call " + std::string(method) + Spelled(signature) + ": the activity has " + known);
}

// Serves both Init overloads and tells them apart by the argument count alone: ten texts are the
// main network's slots, otherwise they go to the second. An overload with another count would need
// its own case here.
void DesktopHost::Init(const HostArgs& args) {
    std::vector<std::string> slots;
    for (std::size_t i = 0; i < args.size(); ++i) slots.push_back(TextArg(args, i));
    (args.size() == 10 ? mainSlots_ : secondSlots_) = std::move(slots);
}

// Prefers the object named in GetInstance, then the main network's reward object, then the
// second's; the result is empty when the game has named none.
std::string DesktopHost::CallbackObject() const {
    if (!mainObject_.empty()) return mainObject_;
    if (!mainRewardObject_.empty()) return mainRewardObject_;
    return secondRewardObject_;
}

double DesktopHost::NextChange(double now) const {
    if (video_.playing) return now;  // the countdown and its bar move every frame
    // The same threshold as in Refresh, so that a frame run at this time does hide the toast.
    if (toast_.shown) return toast_.hideAt - kTimeSlack;
    return HostBridge::NextChange(now);
}

// Also returns 0 when no video plays, so a caller that takes 0 as "watched to the end" must check
// playing first, as CloseVideo does. A remainder of 0.00005 seconds lies within the slack and
// counts as 0.
float DesktopHost::VideoSecondsLeft() const {
    if (!video_.playing) return 0;
    const double left = kVideoSeconds - (Now() - video_.startedAt);
    return left <= kTimeSlack ? 0.f : static_cast<float>(left);
}

void DesktopHost::StartVideo(std::string rewardTo) {
    // A new request while one plays starts over, as the network would load the next video.
    video_ = {true, Now(), std::move(rewardTo)};
}

void DesktopHost::CloseVideo() {
    if (!video_.playing) return;
    // The result and the receiver are read before the reset below, which clears the start time and
    // the name. The reset in turn comes before SendMessage, so that a video started from within
    // the callback would not be wiped.
    const bool earned = VideoSecondsLeft() <= 0;
    const std::string to = video_.rewardTo;
    video_ = {};
    if (!earned) Log::Info("host: rewarded video closed before its end; no reward");
    else if (to.empty()) Log::Info("host: reward earned, but the game named no object for the reward callback");
    else {
        Log::Info("host: reward earned; TestBackCall to " + to);
        SendMessage(to, "TestBackCall");
    }
    Refresh();
}

// A new toast replaces the one on screen and gets the full display time.
void DesktopHost::ShowToast(std::string text) { toast_ = {true, Now() + kToastSeconds, std::move(text)}; }

void DesktopHost::Attach(Scene& scene) {
    Overlay(&scene);
    Refresh();
}

// Repeats the work of Attach each frame, which rebuilds an overlay that has been lost, moves the
// countdown and expires the toast.
void DesktopHost::Frame(Scene& scene) {
    Overlay(&scene);
    Refresh();
}

// Returns the present cards while their root is still the overlay of its scene, and builds new
// ones otherwise. The scene argument matters only for building; null stands for the connected
// scene, and without one the result is null.
HostCards* DesktopHost::Overlay(Scene* scene) {
    if (Object* root = cards_.root.get())
        if (Scene* s = root->GetScene(); s && s->Overlay() == root) return &cards_;
    if (!scene) scene = ConnectedScene();
    if (!scene) return nullptr;
    // Drops the references to the old cards before Build fills in the new ones.
    cards_ = {};
    scene->SetOverlay(HostCards::Build(cards_, [this] { CloseVideo(); }));
    return &cards_;
}

void DesktopHost::Refresh() {
    // Expiry comes before the check for cards, so a toast runs out even while there is no scene to
    // show it in.
    if (toast_.shown && Now() >= toast_.hideAt - kTimeSlack) toast_ = {};
    HostCards* cards = Overlay(nullptr);
    // Without a scene the state is simply kept; a later Attach or Frame shows it.
    if (!cards) return;
    Canvas* canvas = cards->canvas.get();
    // The game may have rescaled its canvas since the last frame; the pixels count now.
    if (canvas) canvas->Fit();
    const float scale = canvas ? canvas->ScaleFactor() : 1.f;

    if (Object* banner = cards->banner.get()) banner->SetActive(BannerShown());
    if (Object* rect = cards->rect.get()) {
        // rectBottom_ is in screen pixels and the anchor in canvas units: 200 pixels at scale 2
        // become 100 units.
        rect->Rect().anchoredPosition = {0, static_cast<float>(rectBottom_) / scale};
        rect->SetActive(rectShown_);
    }
    if (Object* video = cards->video.get()) {
        if (video_.playing) cards->ShowVideoTime(VideoSecondsLeft(), kVideoSeconds);
        video->SetActive(video_.playing);
    }
    if (Object* toast = cards->toast.get()) {
        // The text is set only when it differs, so frames during an unchanged toast leave the
        // widget's text alone.
        if (toast_.shown && cards->toastText && cards->toastText->GetText() != toast_.text) cards->SetToastText(toast_.text);
        toast->SetActive(toast_.shown);
    }
}

}  // namespace engine
