#pragma once
// A text label laid out by our own line breaking (Chinese between characters, Latin at
// spaces, never at a no-break space or before closing punctuation).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

namespace engine {

class Text : public Graphic {
public:
    enum class Align { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

    Text() { color = Color::Black(); }

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    float fontSize = 28;
    Align alignment = Align::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    // Grows or shrinks the rectangle's height to the laid-out text (for scrolling content).
    bool autoHeight = false;

    // fn is called every time the label's geometry is rebuilt (after a change of text or
    // layout) until it is removed by the number returned, or until its owner, when one is
    // given (the component whose fn it is), is gone.
    int OnRebuild(std::function<void()> fn, const Lifetime* owner = nullptr);
    void RemoveRebuildListener(int id);
    // Lays the text out again if its text, size or width changed.
    void Rebuild();
    float PreferredHeight();
    const std::vector<TextLine>& Lines();

    void Draw(Painter& painter, float alpha) override;
    void MarkDirty() { dirty_ = true; }
    // Layouts run by every label of the process so far: the frame benchmark shows with it
    // that a still label is never laid out again.
    static std::uint64_t LayoutsRun() { return layoutsRun_; }

private:
    FontMetrics* Fonts() const;
    float LineHeight() const;  // of one line, line spacing included
    std::string text_;
    std::vector<TextLine> lines_;
    struct RebuildListener {
        int id;
        bool owned;
        std::weak_ptr<char> owner;
        std::function<void()> fn;
    };
    std::vector<RebuildListener> rebuildListeners_;
    int nextListenerId_ = 1;
    bool dirty_ = true;
    float laidWidth_ = -1, laidSize_ = -1;
    bool laidWrap_ = true;
    static inline std::uint64_t layoutsRun_ = 0;
};

}  // namespace engine
