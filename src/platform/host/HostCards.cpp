/*
 * Builds the overlay's object tree and later updates the parts of it that change. Build makes one
 * root with a canvas and four hidden cards, and stores handles to the cards and the changing
 * widgets in the HostCards it is given. ShowVideoTime and SetToastText work through those handles
 * and skip a widget whose handle is empty. The helpers at the top each place, paint or write one
 * element, and the drawings rely on later children covering earlier ones.
 */
#include "platform/host/HostCards.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Splits 0xRRGGBB into channels from 0 to 1: 0xc9a23f gives 201, 162 and 63 over 255, about 0.79,
// 0.64 and 0.25. Alpha comes separately; bits above the lowest 24 are ignored.
constexpr Color Hex(unsigned rgb, float a = 1) {
    return {static_cast<float>((rgb >> 16) & 255u) / 255.f, static_cast<float>((rgb >> 8) & 255u) / 255.f,
            static_cast<float>(rgb & 255u) / 255.f, a};
}

// The game's own palette, so that the house ads read as part of the same casebook.
constexpr Color kInk = Hex(0x2a211c);
constexpr Color kPaper = Hex(0xf4ecdc);
constexpr Color kPaperShade = Hex(0xe9dcc3);
constexpr Color kLeather = Hex(0x6e2f26);
constexpr Color kLeatherDark = Hex(0x4f211b);
constexpr Color kBrass = Hex(0xc9a23f);
constexpr Color kBrassLight = Hex(0xe7c86a);
constexpr Color kNight = Hex(0x2f3a4f);
constexpr Color kNightLight = Hex(0x46577a);
constexpr Color kRain = Hex(0x7d8fb3, 0.45f);
constexpr Color kWood = Hex(0x8a5a3b);
constexpr Color kWoodLight = Hex(0xa8744f);
// The wall in the lamp's light, two steps of warmth over the night blue.
constexpr Color kLampFar = Hex(0x574a3f);
constexpr Color kLampNear = Hex(0x866c4c);
constexpr Color kSmoke = Hex(0x3a302a);
constexpr Color kBackdrop = Hex(0x120f0d);

constexpr Vec2 kBottom{0.5f, 0};
constexpr Vec2 kCentre{0.5f, 0.5f};

// sizeDelta is added to the span between the anchors: with equal anchors it is the size itself,
// with anchors apart it is the difference from the stretched size. The parent owns the new object;
// the returned pointer is only borrowed.
Object* Child(Object* parent, const char* name, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 sizeDelta) {
    Object* o = parent->AddChild(std::make_unique<Object>(name));
    RectTransform& r = o->Rect();
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.anchoredPosition = pos;
    r.sizeDelta = sizeDelta;
    return o;
}

// Fixed size, placed relative to one point of the parent (anchor and pivot both there).
Object* At(Object* parent, const char* name, Vec2 where, Vec2 pos, Vec2 size) {
    // Offsets from a right or top edge must be negative to go inwards: corner {1, 1} with {-2, -2}
    // leaves 2 units to both edges.
    return Child(parent, name, where, where, where, pos, size);
}

// Stretched over the parent, inset on every side.
Object* Inset(Object* parent, const char* name, float inset) {
    // The inset counts twice because sizeDelta covers both sides: an inset of 3 gives -6.
    return Child(parent, name, {0, 0}, {1, 1}, kCentre, {0, 0}, {-2 * inset, -2 * inset});
}

// Stretched over a fraction of the parent, so that a drawing scales with its box.
Object* Part(Object* parent, const char* name, float x0, float y0, float x1, float y1, float rotation = 0) {
    // A zero sizeDelta leaves the fractions alone to set the size: 0.06 to 0.44 of a 540 wide
    // picture is about 205 units.
    Object* o = Child(parent, name, {x0, y0}, {x1, y1}, kCentre, {0, 0}, {0, 0});
    o->Rect().rotation = rotation;
    return o;
}

// Touches pass through unless asked for. Only the backgrounds of the banner, the rectangle and the
// video and the close button's face take them.
Image* Paint(Object* o, Color c, bool takesTouches = false) {
    auto* img = o->AddComponent<Image>();
    img->color = c;
    img->raycastTarget = takesTouches;
    return img;
}

// The text stays on one line unless the caller turns wrapping on, as the toast does. It takes no
// touches, so a label does not come between a finger and the button under it.
Text* Write(Object* o, const std::string& text, float size, Color c, Text::Align align = Text::Align::MiddleCenter) {
    auto* t = o->AddComponent<Text>();
    t->SetText(text);
    t->fontSize = size;
    t->color = c;
    t->alignment = align;
    t->wrap = false;
    t->raycastTarget = false;
    return t;
}

// A small "AD" mark, as every network puts on its views.
void AdTag(Object* parent, Vec2 corner, Vec2 pos, Vec2 size, const std::string& text, float fontSize) {
    Object* tag = At(parent, "AdTag", corner, pos, size);
    Paint(tag, Hex(0x2a211c, 0.72f));
    Write(Inset(tag, "Label", 1), text, fontSize, kPaper);
}

// The house ads' picture: a detective's desk at night under the lamp, in flat shapes that
// scale with their box.
void Scenery(Object* box) {
    Paint(box, kNight);
    Object* window = Part(box, "Window", 0.06f, 0.40f, 0.44f, 0.93f);
    Paint(window, kNightLight);
    for (int i = 0; i < 5; ++i) {
        // Five streaks, from x 0.12 to 0.80 in steps of 0.17; their lower ends alternate between
        // 0.42 and 0.18, starting with the higher.
        const float x = 0.12f + 0.17f * static_cast<float>(i), y = i % 2 ? 0.18f : 0.42f;
        Paint(Part(window, "Rain", x, y, x + 0.012f, y + 0.38f, -12), kRain);
    }
    Paint(Part(window, "BarV", 0.485f, 0, 0.515f, 1), Hex(0x2a211c, 0.7f));
    Paint(Part(window, "BarH", 0, 0.48f, 1, 0.52f), Hex(0x2a211c, 0.7f));
    // Two flat boxes, the smaller inside the larger, stand in for a gradient.
    Paint(Part(box, "Glow", 0.50f, 0.18f, 1.00f, 0.98f), kLampFar);
    Paint(Part(box, "GlowInner", 0.60f, 0.26f, 0.92f, 0.86f), kLampNear);
    Paint(Part(box, "LampPole", 0.768f, 0.30f, 0.784f, 0.72f), kInk);
    Paint(Part(box, "LampShade", 0.69f, 0.70f, 0.86f, 0.82f), kBrass);
    Paint(Part(box, "LampBulb", 0.75f, 0.665f, 0.80f, 0.70f), kBrassLight);
    // Must come after the glow, which reaches down to 0.18: the desk hides the part below 0.30.
    // What lies on the desk is added after it.
    Paint(Part(box, "Desk", 0, 0, 1, 0.30f), kWood);
    Paint(Part(box, "DeskEdge", 0, 0.28f, 1, 0.31f), kWoodLight);
    Paint(Part(box, "LampBase", 0.72f, 0.30f, 0.83f, 0.34f), kBrass);
    // The tab, lines and stamp are children of the file, so they tilt with it; the stamp's 14 adds
    // to the file's -6, 8 in all. The tab's top at 1.10 sticks out over the file's edge.
    Object* file = Part(box, "File", 0.10f, 0.07f, 0.50f, 0.40f, -6);
    Paint(file, kPaperShade);
    Paint(Part(file, "Tab", 0.06f, 0.98f, 0.36f, 1.10f), kPaperShade);
    Paint(Part(file, "Line1", 0.10f, 0.68f, 0.70f, 0.74f), Hex(0x2a211c, 0.35f));
    Paint(Part(file, "Line2", 0.10f, 0.52f, 0.55f, 0.58f), Hex(0x2a211c, 0.35f));
    Paint(Part(file, "Line3", 0.10f, 0.36f, 0.62f, 0.42f), Hex(0x2a211c, 0.35f));
    Paint(Part(file, "Stamp", 0.58f, 0.12f, 0.92f, 0.40f, 14), Hex(0xa83a32, 0.85f));
    Paint(Part(box, "Cup", 0.56f, 0.10f, 0.64f, 0.25f), kPaper);
    Paint(Part(box, "Coffee", 0.565f, 0.22f, 0.635f, 0.245f), kWood);
}

void BuildBanner(Object* banner) {
    Paint(banner, kInk, true);
    Paint(Inset(banner, "Paper", 2), kPaper);
    // 66 units centred in the 90 high banner leave 12 above and below, the same as the gap on the
    // left.
    Object* icon = At(banner, "Icon", {0, 0.5f}, {12, 0}, {66, 66});
    Paint(icon, kBrass);
    Paint(Inset(icon, "Face", 3), kLeather);
    Write(Inset(icon, "Glyph", 3), "侦", 40, kBrassLight);
    // The text column runs from 92 to 462, between the icon's right edge at 78 and the button's
    // left edge at 474 (600 - 14 - 112). Widening any of the three means moving the others.
    Write(At(banner, "Title", {0, 0}, {92, 44}, {370, 32}), "Casebook — more cases coming soon", 21, kInk,
          Text::Align::MiddleLeft);
    Write(At(banner, "Subtitle", {0, 0}, {92, 12}, {370, 30}), "侦探手记 · 更多案件即将推出", 19, kLeather,
          Text::Align::MiddleLeft);
    // Lowered by 6 to make room for the tag in the corner: the button spans 19 to 59 from the
    // bottom, the tag 70 to 88.
    Object* cta = At(banner, "Cta", {1, 0.5f}, {-14, -6}, {112, 40});
    Paint(cta, kBrass);
    Paint(Inset(cta, "Face", 2), kBrassLight);
    Write(Inset(cta, "Label", 2), "敬请期待", 18, kLeatherDark);
    AdTag(banner, {1, 1}, {-2, -2}, {36, 18}, "AD", 13);
}

void BuildRect(Object* rect) {
    Paint(rect, kInk, true);
    Paint(Inset(rect, "Paper", 3), kPaper);
    // Hangs from the top edge, 3 down and 6 narrower than the card, so that the ink border stays
    // visible. It ends 107 below the top, and the picture begins at 121.
    Object* header = Child(rect, "Header", {0, 1}, {1, 1}, {0.5f, 1}, {0, -3}, {-6, 104});
    Paint(header, kLeather);
    Paint(Child(header, "Rail", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 4}), kBrass);
    Write(At(header, "Title", {0.5f, 1}, {0, -10}, {560, 50}), "CASEBOOK", 40, kBrassLight);
    Write(At(header, "Subtitle", {0.5f, 0}, {0, 10}, {560, 32}), "侦探手记", 24, kPaper);
    Scenery(At(rect, "Picture", {0.5f, 1}, {0, -121}, {540, 188}));
    // From here on, positions count from the bottom: this line fills 142 to 182, just under the
    // picture, whose lower edge is at 500 - 121 - 188 = 191.
    Write(At(rect, "Line", kBottom, {0, 142}, {560, 40}), "More cases coming soon", 30, kInk);
    Write(At(rect, "Line2", kBottom, {0, 106}, {560, 34}), "更多案件，即将推出", 24, kLeather);
    Object* cta = At(rect, "Cta", kBottom, {0, 28}, {300, 60});
    Paint(cta, kBrass);
    Paint(Inset(cta, "Face", 3), kBrassLight);
    Write(Inset(cta, "Label", 3), "Coming soon · 敬请期待", 22, kLeatherDark);
    AdTag(rect, {0, 1}, {12, -12}, {84, 24}, "AD · 广告", 15);
}

// Stores the countdown label, the bar's fill and the close button's face and caption in `out`,
// because ShowVideoTime changes them on every update.
void BuildVideo(Object* video, HostCards& out, std::function<void()> onClose) {
    Paint(video, kBackdrop, true);  // covers the game: touches stop here
    AdTag(video, {0, 1}, {24, -32}, {124, 36}, "AD · 广告", 19);
    Object* screen = At(video, "Screen", kCentre, {0, 70}, {600, 520});
    Paint(screen, kBrass);
    Scenery(Inset(screen, "Picture", 4));
    Write(At(video, "Title", kCentre, {0, -236}, {600, 52}), "CASEBOOK · 侦探手记", 36, kBrassLight);
    Write(At(video, "Tagline", kCentre, {0, -284}, {600, 36}), "Every clue counts · 每条线索都很重要", 23, kPaper);
    Object* countdown = At(video, "Countdown", kBottom, {0, 168}, {600, 40});
    out.countdown = Write(countdown, "", 26, kPaper);
    Object* bar = At(video, "Progress", kBottom, {0, 140}, {560, 10});
    Paint(bar, kSmoke);
    Image* fill = Paint(Inset(bar, "Fill", 0), kBrassLight);
    // The fill always has the bar's full size; fillAmount alone decides how much of it is drawn.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->fillOrigin = 0;
    fill->fillAmount = 0;
    out.progress = fill;

    Object* close = At(video, "CloseBtn", {1, 1}, {-24, -24}, {168, 60});
    out.closeFace = Paint(close, kSmoke, true);
    auto* button = close->AddComponent<Button>();
    // Clicks count during the countdown too, so the callback has to tell a skip from an earned
    // close.
    button->onClick.AddListener(std::move(onClose));
    out.closeLabel = Write(Inset(close, "Label", 4), "", 22, kPaper);
}

void BuildToast(Object* toast, HostCards& out) {
    // A toast does not take touches: the game under it goes on as usual.
    Paint(toast, Hex(0x2a211c, 0.96f));
    // These margins, 48 across and 28 down, are the ones SetToastText adds round the text; change
    // them together.
    Object* label = Child(toast, "Text", {0, 0}, {1, 1}, kCentre, {0, 0}, {-48, -28});
    Text* t = Write(label, "", 26, kPaper);
    t->wrap = true;
    out.toastText = t;
}

}  // namespace

// The caller owns the returned tree. `out` only refers to it and gives it no lifetime.
std::unique_ptr<Object> HostCards::Build(HostCards& out, std::function<void()> onClose) {
    auto root = std::make_unique<Object>("HostOverlay");
    auto* canvas = root->AddComponent<Canvas>();
    // The cards are sized in the game's canvas units, whatever scale the game settles on.
    canvas->followCanvas = "Canvas";
    out.root = root.get();
    out.canvas = canvas;

    Object* banner = At(root.get(), "Banner", kBottom, {0, 0}, kBannerSize);
    BuildBanner(banner);
    Object* rect = At(root.get(), "Rect", kBottom, {0, 0}, kRectSize);
    BuildRect(rect);
    Object* video = Child(root.get(), "RewardVideo", {0, 0}, {1, 1}, kCentre, {0, 0}, {0, 0});
    BuildVideo(video, out, std::move(onClose));
    // The 400 x 80 size is only a start; SetToastText fits the card to its text.
    Object* toast = At(root.get(), "Toast", kBottom, {0, kToastBottom}, {400, 80});
    BuildToast(toast, out);

    for (Object* card : {banner, rect, video, toast}) card->SetActive(false);
    out.banner = banner;
    out.rect = rect;
    out.video = video;
    out.toast = toast;
    // Needs the handles stored by BuildVideo. The card starts with 5 seconds to go, an empty bar
    // and the "Skip" caption.
    out.ShowVideoTime(5, 5);
    return root;
}

void HostCards::ShowVideoTime(float secondsLeft, float duration) {
    const bool earned = secondsLeft <= 0;
    if (Text* t = countdown.get()) {
        // Rounded up, so that the label reaches 0 only when the reward is earned: 4.2 seconds show
        // as 5, 0.3 as 1.
        const std::string n = std::to_string(static_cast<int>(std::ceil(secondsLeft)));
        t->SetText(earned ? "Reward earned · 已获得奖励" : "Reward in " + n + " s · " + n + " 秒后获得奖励");
    }
    if (Text* t = closeLabel.get()) {
        t->SetText(earned ? "Close · 关闭" : "Skip · 跳过");
        t->color = earned ? kInk : kPaper;
    }
    if (Image* face = closeFace.get()) face->color = earned ? kBrassLight : kSmoke;
    // With 2 of 5 seconds left the bar is 1 - 2/5 = 0.6 full. Clamping holds it at 1 once the time
    // runs below zero, and a zero duration counts as finished instead of dividing by it.
    if (Image* bar = progress.get()) bar->fillAmount = duration > 0 ? Clamp01(1 - secondsLeft / duration) : 1;
}

void HostCards::SetToastText(const std::string& text) {
    Text* t = toastText.get();
    Object* card = toast.get();
    if (!t || !card) return;
    t->SetText(text);
    // Lay the text out at the widest allowed width, then shrink the notice to its lines.
    card->Rect().sizeDelta = {kToastMaxText + 48, 80};
    float widest = 0;
    for (const TextLine& line : t->Lines()) widest = std::max(widest, line.width);
    // Measured before the card shrinks, while the line breaks are those of the widest layout.
    const float height = t->PreferredHeight();
    // One unit of slack so that the narrower box breaks the text the same way.
    card->Rect().sizeDelta = {std::min(kToastMaxText, widest + 1) + 48, height + 28};
    // The lines were laid out for the wide box and have to be laid out again for the final one.
    t->MarkDirty();
}

}  // namespace engine
