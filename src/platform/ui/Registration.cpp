/*
 * Describes the engine's component types to the registry, tying text names to members so that
 * components can be set up and called by name. Field passes a plain member, Enum adds the words
 * for its values, Setter routes a value through code where storing it is not enough, and Method
 * names a call. The names are independent of the C++ ones, so renaming a member here does not
 * rename its entry.
 */
#include "platform/scene/ComponentRegistry.h"
#include "platform/ui/EngineComponents.h"
#include "platform/ui/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorFade.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/VerticalLayout.h"
#include "platform/ui/VisibilityGroup.h"

namespace engine {

void RegisterEngineComponents() {
    // Held by reference, so the entries land in the shared registry and not in a copy.
    auto& r = ComponentRegistry::Instance();
    // The factor goes through SetScaleFactor because that also marks it as chosen; Awake then
    // keeps it instead of fitting the reference size. A canvas that finds the one it follows still
    // takes over that canvas's factor in Fit.
    r.Register<Canvas>("Canvas").Field("referenceWidth", &Canvas::referenceWidth).Field("referenceHeight", &Canvas::referenceHeight)
        .Field("followCanvas", &Canvas::followCanvas)
        .Setter<float>("scaleFactor", [](Canvas& c, float f) { c.SetScaleFactor(f); });
    // The member type goes by the name imageType here. The tint has no entry, as it belongs to the
    // widget that owns the graphic. fillOrigin stays a bare number because its meaning changes
    // with the fill method.
    r.Register<Image>("Image")
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget)
        .Field("sprite", &Image::sprite)
        .Enum("imageType", &Image::type, {{"simple", Image::Type::Simple}, {"sliced", Image::Type::Sliced}, {"filled", Image::Type::Filled}})
        .Enum("fillMethod", &Image::fillMethod,
              {{"horizontal", Image::FillMethod::Horizontal}, {"vertical", Image::FillMethod::Vertical}, {"radial360", Image::FillMethod::Radial360}})
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("fillAmount", &Image::fillAmount)
        .Field("preserveAspect", &Image::preserveAspect);
    // The text is handed to SetText rather than written to a member. color and raycastTarget are
    // listed here as well as under Image, so a field wanted by name on both has to be added to
    // both.
    r.Register<Text>("Text")
        .Field("color", &Text::color)
        .Field("raycastTarget", &Text::raycastTarget)
        .Setter<std::string>("text", [](Text& t, std::string s) { t.SetText(std::move(s)); })
        .Field("fontSize", &Text::fontSize)
        .Enum("alignment", &Text::alignment,
              {{"upper-left", Text::Align::UpperLeft}, {"upper-center", Text::Align::UpperCenter}, {"upper-right", Text::Align::UpperRight},
               {"middle-left", Text::Align::MiddleLeft}, {"middle-center", Text::Align::MiddleCenter}, {"middle-right", Text::Align::MiddleRight},
               {"lower-left", Text::Align::LowerLeft}, {"lower-center", Text::Align::LowerCenter}, {"lower-right", Text::Align::LowerRight}})
        .Field("wrap", &Text::wrap)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("autoHeight", &Text::autoHeight);
    // Click is offered by name beside the event whose listeners it runs. The pressed state is
    // private to the button and has no entry.
    r.Register<Button>("Button")
        .Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Field("targetGraphic", &Button::targetGraphic)
        .Field("pressedTint", &Button::pressedTint)
        .Field("disabledTint", &Button::disabledTint)
        .Method("Click", &Button::Click);
    // The value uses the setter that does not notify, so giving a slider its starting value clamps
    // it and moves the visuals without running the listeners. A fill or handle not yet assigned at
    // that point is skipped, and Start places it later.
    r.Register<Slider>("Slider")
        .Field("onValueChanged", &Slider::onValueChanged)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("interactable", &Slider::interactable)
        .Setter<float>("value", [](Slider& s, float v) { s.SetValueWithoutNotify(v); });
    // Both objects may be left out, since Awake then looks for them by the names Viewport and
    // Content. The scroll position has no entry; it is read from the content's own rectangle.
    r.Register<ScrollView>("ScrollView")
        .Field("viewport", &ScrollView::viewport)
        .Field("content", &ScrollView::content)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate);
    // This is the one type here that is marked OnePerObject.
    r.Register<VisibilityGroup>("VisibilityGroup")
        .OnePerObject()
        .Field("alpha", &VisibilityGroup::alpha)
        .Field("blocksRaycasts", &VisibilityGroup::blocksRaycasts)
        .Field("interactable", &VisibilityGroup::interactable)
        .Method("Show", &VisibilityGroup::Show)
        .Method("Hide", &VisibilityGroup::Hide);
    r.Register<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
    r.Register<VerticalLayout>("VerticalLayout")
        .Field("spacing", &VerticalLayout::spacing)
        .Field("paddingTop", &VerticalLayout::paddingTop)
        .Field("paddingBottom", &VerticalLayout::paddingBottom)
        .Field("paddingLeft", &VerticalLayout::paddingLeft)
        .Field("paddingRight", &VerticalLayout::paddingRight)
        .Field("fitContentHeight", &VerticalLayout::fitContentHeight)
        .Field("stretchChildWidth", &VerticalLayout::stretchChildWidth);
    // Two easing words are known here; another curve needs its own pair before it can be chosen by
    // name.
    r.Register<ColorFade>("ColorFade")
        .Field("target", &ColorFade::target)
        .Field("duration", &ColorFade::duration)
        .Field("toAlpha", &ColorFade::toAlpha)
        .Enum("ease", &ColorFade::ease, {{"linear", Ease::Linear}, {"out-quad", Ease::OutQuad}});
    // Volume is applied through SetVolume, while the other values are plain fields.
    r.Register<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Setter<float>("volume", [](AudioSource& a, float v) { a.SetVolume(v); })
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

}  // namespace engine
