#include "platform/ui/Text.h"

#include "platform/scene/Object.h"
#include "platform/scene/SceneServices.h"

namespace engine {

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    dirty_ = true;
}

FontMetrics* Text::Fonts() const {
    const SceneServices* s = Services();
    return s ? s->fonts : nullptr;
}

float Text::LineHeight() const {
    // Without a font (tests, a label outside a scene) lines are measured by a fixed ratio.
    FontMetrics* fonts = Fonts();
    return (fonts ? fonts->LineHeight(fontSize) : fontSize * 1.4f) * lineSpacing;
}

int Text::OnRebuild(std::function<void()> fn, const Lifetime* owner) {
    const int id = nextListenerId_++;
    rebuildListeners_.push_back({id, owner != nullptr, owner ? owner->Token() : std::weak_ptr<char>{}, std::move(fn)});
    return id;
}

void Text::RemoveRebuildListener(int id) {
    std::erase_if(rebuildListeners_, [id](const RebuildListener& l) { return l.id == id; });
}

void Text::Rebuild() {
    // A rebuild listener may change the text again (and ask for one more rebuild); a label
    // that keeps changing itself is stopped after a few rounds.
    for (int round = 0; round < 4; ++round) {
        const float width = Rect().Size().x;
        if (!dirty_ && width == laidWidth_ && fontSize == laidSize_ && wrap == laidWrap_) return;
        dirty_ = false;
        laidWidth_ = width, laidSize_ = fontSize, laidWrap_ = wrap;
        FontMetrics* fonts = Fonts();
        const float size = fontSize;
        auto measure = [fonts, size](std::string_view s) {
            return fonts ? fonts->Measure(s, size) : static_cast<float>(s.size()) * size * 0.5f;
        };
        lines_ = LayoutLines(text_, width, wrap, measure);
        ++layoutsRun_;
        if (autoHeight) {
            const Vec2 s = Rect().Size();
            Rect().SetSize({s.x, PreferredHeight()});
        }
        std::erase_if(rebuildListeners_, [](const RebuildListener& l) { return l.owned && l.owner.expired(); });
        // A listener may add or remove listeners, or take its owner with it; the ones here
        // now run, each while it is still wanted.
        const auto listeners = rebuildListeners_;
        for (const auto& l : listeners) {
            const bool removed = std::none_of(rebuildListeners_.begin(), rebuildListeners_.end(),
                                              [&](const RebuildListener& r) { return r.id == l.id; });
            if (removed || (l.owned && l.owner.expired())) continue;
            l.fn();
        }
    }
}

const std::vector<TextLine>& Text::Lines() {
    Rebuild();
    return lines_;
}

float Text::PreferredHeight() {
    Rebuild();  // a text set since the last layout step counts at once
    return LineHeight() * static_cast<float>(std::max<std::size_t>(1, lines_.size()));
}

void Text::Draw(Painter& painter, float alpha) {
    Rebuild();
    const Color c = Tinted(alpha);
    if (c.a <= 0 || text_.empty()) return;
    const float lineHeight = LineHeight();
    const Bounds r = Rect().LocalRect();
    const float total = lineHeight * static_cast<float>(lines_.size());
    const int a = static_cast<int>(alignment);
    const int col = a % 3, row = a / 3;
    float top = r.Top();
    if (row == 1) top = r.y + r.h / 2 + total / 2;
    if (row == 2) top = r.y + total;
    TextDrawing d;
    d.fontSize = fontSize;
    d.color = c;
    d.localToWorld = Rect().LocalToWorld();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const TextLine& l = lines_[i];
        if (l.end <= l.begin) continue;
        float x = r.x;
        if (col == 1) x = r.x + (r.w - l.width) / 2;
        if (col == 2) x = r.Right() - l.width;
        d.lines.push_back({text_.substr(l.begin, l.end - l.begin), {x, top - lineHeight * static_cast<float>(i)}});
    }
    painter.DrawText(d);
}

}  // namespace engine
