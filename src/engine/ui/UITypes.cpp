/*
 * Registers the UI enums and components with the reflection registry under the names that data
 * uses for them. The UISystem constructor calls it, so the types are known once a UI system
 * exists. Enums come first, then the components, with each base registered ahead of the types
 * derived from it here: Graphic before Image and Text, Selectable before Button and InputField.
 * The lists are written by hand, so a new public field or enumerator stays unknown to the registry
 * until it is added.
 */
#include "engine/ui/UITypes.h"

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace eng {

void EnsureUITypes() {
    // Explicit rather than static registrars: a static library drops unreferenced objects.
    static const bool once = [] {
        // The initialiser of a function-local static runs once, even if several threads arrive
        // together, and later calls only test that it is done. If a registration throws, the
        // static stays uninitialised and the next call starts again from this line.
        EnsureRenderTypes();
        // The strings are separate from the C++ identifiers: renaming an enumerator does not
        // rename it in data, while changing a string breaks data that uses the old one.
        RegisterEnum<RenderMode>({{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                  {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                  {"WorldSpace", RenderMode::WorldSpace}});
        RegisterEnum<ScaleMode>({{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                 {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
        RegisterEnum<ScreenMatchMode>({{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                                       {"Expand", ScreenMatchMode::Expand},
                                       {"Shrink", ScreenMatchMode::Shrink}});
        RegisterEnum<ImageType>({{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
        RegisterEnum<FillMethod>({{"Horizontal", FillMethod::Horizontal},
                                  {"Vertical", FillMethod::Vertical},
                                  {"Radial360", FillMethod::Radial360}});
        RegisterEnum<HorizontalWrapMode>(
            {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
        // "Overflow" is also a HorizontalWrapMode name; the two are registered under separate enum
        // types and mean different things, lines past the width and lines past the height.
        RegisterEnum<VerticalWrapMode>(
            {{"Overflow", VerticalWrapMode::Overflow}, {"Truncate", VerticalWrapMode::Truncate}});
        RegisterEnum<ContentType>({{"Standard", ContentType::Standard},
                                   {"IntegerNumber", ContentType::IntegerNumber},
                                   {"DecimalNumber", ContentType::DecimalNumber},
                                   {"Alphanumeric", ContentType::Alphanumeric}});

        TypeRegistry::Register<RectTransform, Component>(
            "RectTransform", [](TypeBuilder<RectTransform>& type) {
                // Only the layout inputs are registered. The driven size and the last placed
                // position are run-time state that Canvas and ApplyLayout fill in again.
                type.Field("anchorMin", &RectTransform::anchorMin)
                    .Field("anchorMax", &RectTransform::anchorMax)
                    .Field("pivot", &RectTransform::pivot)
                    .Field("anchoredPosition", &RectTransform::anchoredPosition)
                    .Field("sizeDelta", &RectTransform::sizeDelta);
            });
        // Canvas is registered as a Renderer, unlike the drawn elements below, which descend from
        // Graphic.
        TypeRegistry::Register<Canvas, Renderer>("Canvas", [](TypeBuilder<Canvas>& type) {
            type.Field("renderMode", &Canvas::renderMode)
                .Field("worldCamera", &Canvas::worldCamera)
                .Field("planeDistance", &Canvas::planeDistance);
        });
        TypeRegistry::Register<CanvasScaler, Component>("CanvasScaler", [](TypeBuilder<CanvasScaler>& type) {
            type.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
                .Field("scaleFactor", &CanvasScaler::scaleFactor)
                .Range(SCALE_RANGE)
                .Field("referenceResolution", &CanvasScaler::referenceResolution)
                .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
                .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
        });
        TypeRegistry::Register<Graphic, Behaviour>("Graphic", [](TypeBuilder<Graphic>& type) {
            // `raycastTarget` decides whether the pointer can hit the graphic at all:
            // UISystem::RaycastAll skips it when false, so a decorative image over a button can
            // let presses through.
            type.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
        });
        TypeRegistry::Register<Image, Graphic>("Image", [](TypeBuilder<Image>& type) {
            type.Field("sprite", &Image::sprite)
                .Field("imageType", &Image::type)  // "type" names the component in scene files
                .Field("fillMethod", &Image::fillMethod)
                .Field("fillOrigin", &Image::fillOrigin)
                .Field("fillAmount", &Image::fillAmount)
                .Field("fillClockwise", &Image::fillClockwise)
                .Field("preserveAspect", &Image::preserveAspect);
        });
        TypeRegistry::Register<Text, Graphic>("Text", [](TypeBuilder<Text>& type) {
            // These can be written directly with no notification: EmitGraphic reads them at each
            // draw, and the wrap cache compares the text, font and spacing in its key.
            type.Field("text", &Text::text)
                .Field("font", &Text::font)
                .Field("fontSize", &Text::fontSize)
                .Field("lineSpacing", &Text::lineSpacing)
                .Field("alignment", &Text::alignment)
                .Field("horizontalOverflow", &Text::horizontalOverflow)
                .Field("verticalOverflow", &Text::verticalOverflow);
        });
        TypeRegistry::Register<Selectable, Behaviour>("Selectable", [](TypeBuilder<Selectable>& type) {
            // A `targetGraphic` given in data wins, because Awake looks for one on the same object
            // only when it is unset. The colours need no setter, since Update applies the tint
            // again.
            type.Field("interactable", &Selectable::interactable)
                .Field("targetGraphic", &Selectable::targetGraphic)
                .Field("normalColor", &Selectable::normalColor)
                .Field("pressedColor", &Selectable::pressedColor)
                .Field("disabledColor", &Selectable::disabledColor);
        });
        TypeRegistry::Register<Button, Selectable>("Button", [](TypeBuilder<Button>& type) {
            // Registering Click as a method lets it be reached by name, as the field's activation
            // methods are below.
            type.Field("onClick", &Button::onClick).Method("Click", &Button::Click);
        });
        TypeRegistry::Register<InputField, Selectable>("InputField", [](TypeBuilder<InputField>& type) {
            // A property and not a field, because the string is private and has to pass through a
            // setter that also shows it. The setter without notification keeps loading a scene
            // from running the onValueChanged handlers. Focus is not registered, so it is changed
            // through the two methods at the end.
            type.Property<std::string>("text", &InputField::text, &InputField::SetTextWithoutNotify)
                .Field("textComponent", &InputField::textComponent)
                .Field("placeholder", &InputField::placeholder)
                .Field("characterLimit", &InputField::characterLimit)
                .Field("contentType", &InputField::contentType)
                .Field("readOnly", &InputField::readOnly)
                .Field("multiLine", &InputField::multiLine)
                .Field("onValueChanged", &InputField::onValueChanged)
                .Field("onEndEdit", &InputField::onEndEdit)
                .Method("ActivateInputField", &InputField::ActivateInputField)
                .Method("DeactivateInputField", &InputField::DeactivateInputField);
        });
        // The value itself is unused; it only gives the static something to hold.
        return true;
    }();
    (void)once;
}

}  // namespace eng
