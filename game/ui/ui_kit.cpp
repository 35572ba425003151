// The flat-look builders.
#include "game/ui/ui_kit.h"

#include "ombrix/ui/dismissible.h"
#include "ombrix/ui/ui_builders.h"

namespace dreamweave::ui_kit {

using ombrix::Color;
using ombrix::GameObject;
using ombrix::Vector2;

// Layers small builders into finished controls: Box and Label position their objects through
// Place, MakeButton puts a Label on a white Box, and MakeCard joins Cover, Box, Label and
// MakeButton into a hidden panel. Button colours go through SetButtonColor, so a later recolouring
// shades the states the same way as the first.
ombrix::RectTransform* Place(GameObject* object, Vector2 anchor, Vector2 offset, Vector2 size, Vector2 pivot) {
  auto* rect = ombrix::PlaceAt(object, anchor, offset, size);
  rect->set_pivot(pivot);
  return rect;
}

ombrix::Image* Box(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 offset, Vector2 size, Color color,
                   ombrix::Image::Shape shape, float radius, bool raycast) {
  GameObject* object = ombrix::CreateUiObject(name, parent);
  Place(object, anchor, offset, size);
  return ombrix::AddBox(object, color, shape, radius, raycast);
}

ombrix::Image* Cover(const std::string& name, GameObject* parent, Color color, bool raycast) {
  GameObject* object = ombrix::CreateUiObject(name, parent);
  // Stretched to the parent instead of given a size, so it covers the parent whatever its
  // dimensions.
  ombrix::EnsureRectTransform(object)->Stretch();
  auto* image = object->AddComponent<ombrix::Image>();
  image->set_color(color);
  image->set_raycastTarget(raycast);
  return image;
}

ombrix::Text* Label(const std::string& name, GameObject* parent, const ombrix::Caption& text, int size, Vector2 anchor,
                    Vector2 offset, Vector2 box, Color color, ombrix::TextAnchor align, bool bold) {
  GameObject* object = ombrix::CreateUiObject(name, parent);
  Place(object, anchor, offset, box);
  // Overflow lets a line wider than the box run past its sides instead of wrapping, so the caller
  // must choose a box and size that fit.
  ombrix::Text* label = ombrix::AddLabel(object, text.text, size, color, align, bold, ombrix::HorizontalWrapMode::Overflow);
  // AddLabel got just the string; applying the caption itself is what lets a TextKey label follow
  // the language.
  text.ApplyTo(label);
  return label;
}

void SetButtonColor(ombrix::Button* button, Color color) {
  // Each state is the colour shaded as the default white block shades white.
  const ombrix::ColorBlock defaults;
  // Starts from the button's own block, so that fields not set below keep their values.
  ombrix::ColorBlock colors = button->colors();
  // Scales the three colour channels and leaves alpha alone: a shade of 0.8 turns kAccent's green
  // of 0.83 into 0.664. The callers pass the default's red channel as the shade for all three.
  auto scaled = [color](float by) { return Color{color.r * by, color.g * by, color.b * by, color.a}; };
  colors.normalColor = color;
  colors.highlightedColor = scaled(defaults.highlightedColor.r);
  colors.pressedColor = scaled(defaults.pressedColor.r);
  colors.selectedColor = scaled(defaults.selectedColor.r);
  colors.disabledColor = kDisabled;
  button->set_colors(colors);
}

// The corner radius follows the height: a button 120 high gets 36.
ombrix::Button* MakeButton(const std::string& name, GameObject* parent, const ombrix::Caption& caption, Vector2 anchor,
                           Vector2 offset, Vector2 size, std::function<void()> onClick, Color color, int fontSize) {
  // The face is white and the state colours carry its colour, so that a disabled button turns grey
  // (a tint can only darken a colour, never take its hue away).
  ombrix::Image* face = Box(name, parent, anchor, offset, size, {1, 1, 1, 1}, ombrix::Image::Shape::RoundedRectangle,
                            size.y * 0.3f, true);
  auto* button = face->gameObject()->AddComponent<ombrix::Button>();
  button->set_targetGraphic(face);
  SetButtonColor(button, color);
  // An empty onClick is not added, so a button can be made without an action.
  if (onClick) button->onClick.AddListener(std::move(onClick));
  Label(name + "Label", face->gameObject(), caption, fontSize, {0.5f, 0.5f}, {0, 0}, size, kPage,
        ombrix::TextAnchor::MiddleCenter, true);
  return button;
}

Card MakeCard(const std::string& name, GameObject* parent, const ombrix::Caption& title, Vector2 size,
              const std::string& closeName, std::function<void()> onClose, const ombrix::Caption& closeCaption) {
  GameObject* root = ombrix::CreateUiObject(name, parent);
  ombrix::EnsureRectTransform(root)->Stretch();
  // The dimming layer is created before the card, so the card draws over it.
  auto* dismissal = Cover(name + "Dim", root, kDim, /*raycast=*/true)->gameObject()->AddComponent<ombrix::Dismissible>();
  // The card is a raycast target too, so a tap on its empty area stops there and does not count as
  // one on the dimming layer.
  GameObject* card = Box(name + "Card", root, {0.5f, 0.5f}, {0, 60}, size, kPanel,
                         ombrix::Image::Shape::RoundedRectangle, 36, true)->gameObject();
  // The title keeps clear of the close button on the right, and on the left as much, to stay centred;
  // a longer one (in some languages) shrinks to fit there.
  constexpr float kCloseReach = 110 + 150 / 2 + 15;
  // The close button's centre is 110 from the right edge, its half width is 75 and the gap is 15,
  // which makes 200 a side: a card 940 wide leaves the title 540.
  ombrix::Text* heading = Label(name + "Title", card, title, 64, {0.5f, 1}, {0, -80}, {size.x - 2 * kCloseReach, 100},
                                kAccent, ombrix::TextAnchor::MiddleCenter, true);
  heading->set_resizeTextMaxSize(64);
  heading->set_resizeTextMinSize(40);
  heading->set_resizeTextForBestFit(true);
  // Set last because the button is a child of the card, which is built after the dimming layer;
  // Dismissible needs it to know which button to press.
  dismissal->closeButton =
      MakeButton(closeName, card, closeCaption, {1, 1}, {-110, -80}, {150, 90}, std::move(onClose), kMuted, 40);
  // Returned hidden, so the caller must activate the root to show the panel.
  root->SetActive(false);
  return {root, card, dismissal};
}

}  // namespace dreamweave::ui_kit
