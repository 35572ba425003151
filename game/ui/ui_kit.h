// Small builders of the game's flat look: rounded boxes, circles, labels, buttons and cards in the
// palette of the game screen, placed by anchors in canvas units (1080 × 1920 reference).
// Relies on the ombrix UI layer.
#pragma once
#include <functional>
#include <string>

#include "ombrix/core/game_object.h"
#include "ombrix/core/math.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/localized_text.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"

namespace ombrix {
class Dismissible;
}

namespace dreamweave::ui_kit {

inline constexpr ombrix::Color kPage{0.07f, 0.10f, 0.15f, 1};
inline constexpr ombrix::Color kPanel{0.12f, 0.15f, 0.19f, 1};
inline constexpr ombrix::Color kAccent{0.0f, 0.83f, 1.0f, 1};
inline constexpr ombrix::Color kText{0.92f, 0.95f, 1.0f, 1};
inline constexpr ombrix::Color kMuted{0.60f, 0.66f, 0.75f, 1};
inline constexpr ombrix::Color kWarm{1.0f, 0.72f, 0.25f, 1};
inline constexpr ombrix::Color kRed{0.90f, 0.25f, 0.28f, 1};
inline constexpr ombrix::Color kDim{0.0f, 0.0f, 0.0f, 0.6f};

// The smallest text size: 12 pixels on a 360 x 640 screen, where the layout is drawn at a third.
inline constexpr int kSmallestText = 36;
inline constexpr ombrix::Color kDisabled{0.40f, 0.43f, 0.48f, 1};  // a button that cannot act

// A UI object at anchor (fractions of the parent) + offset, of the given size, its pivot on that point.
ombrix::RectTransform* Place(ombrix::GameObject* object, ombrix::Vector2 anchor, ombrix::Vector2 offset,
                             ombrix::Vector2 size, ombrix::Vector2 pivot = {0.5f, 0.5f});
// A box (rectangle, rounded rectangle or ellipse) of a colour; not a raycast target unless asked.
ombrix::Image* Box(const std::string& name, ombrix::GameObject* parent, ombrix::Vector2 anchor, ombrix::Vector2 offset,
                   ombrix::Vector2 size, ombrix::Color color,
                   ombrix::Image::Shape shape = ombrix::Image::Shape::RoundedRectangle, float radius = 24,
                   bool raycast = false);
// A full-parent image (a page or a dimming layer).
ombrix::Image* Cover(const std::string& name, ombrix::GameObject* parent, ombrix::Color color, bool raycast);
// Captions are fixed texts or, through ombrix::TextKey, table keys whose labels follow the language.
ombrix::Text* Label(const std::string& name, ombrix::GameObject* parent, const ombrix::Caption& text, int size,
                    ombrix::Vector2 anchor, ombrix::Vector2 offset, ombrix::Vector2 box,
                    ombrix::Color color = kText, ombrix::TextAnchor align = ombrix::TextAnchor::MiddleCenter,
                    bool bold = false);
// A rounded button with a centred caption; onClick is wired. Shown grey while not interactable.
ombrix::Button* MakeButton(const std::string& name, ombrix::GameObject* parent, const ombrix::Caption& caption,
                           ombrix::Vector2 anchor, ombrix::Vector2 offset, ombrix::Vector2 size,
                           std::function<void()> onClick, ombrix::Color color = kAccent, int fontSize = 44);

// Gives a button of MakeButton another colour, its states shaded as MakeButton shades them.
void SetButtonColor(ombrix::Button* button, ombrix::Color color);

// A panel over the battle: a dimming layer that takes every tap, a centred card with a title and a
// close button (named closeName, calling onClose). The back key and a tap on the dimming layer press
// the close button. Answers the panel's root (inactive) and the card.
struct Card {
  ombrix::GameObject* root;
  ombrix::GameObject* card;
  ombrix::Dismissible* dismissal;  // on the dimming layer: the back key and taps beside the card close it
};
Card MakeCard(const std::string& name, ombrix::GameObject* parent, const ombrix::Caption& title, ombrix::Vector2 size,
              const std::string& closeName, std::function<void()> onClose,
              const ombrix::Caption& closeCaption = ombrix::TextKey("common.close"));

}  // namespace dreamweave::ui_kit
