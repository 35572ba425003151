// Closing cards by the back key and by taps beside them.
#include "ombrix/ui/dismissible.h"

#include "ombrix/ui/canvas.h"
#include "ombrix/ui/selectable.h"

namespace ombrix {
namespace {

// The last shown card in drawing order under object (children draw over their parent).
Dismissible* TopmostUnder(GameObject* object, Dismissible* found) {
  if (!object->activeInHierarchy()) return found;
  if (auto* card = object->GetComponent<Dismissible>(); card && card->isActiveAndEnabled()) found = card;
  for (auto* child : object->children()) found = TopmostUnder(child, found);
  return found;
}

}  // namespace

bool Dismissible::Dismiss() {
  Button* button = closeButton.get();
  return button && button->gameObject()->activeInHierarchy() && button->Press();
}

void Dismissible::OnPointerClick(PointerEventData& data) {
  // Only a tap on the backdrop itself: a press on the card reaches its own controls or nothing.
  if (closeOnBackdropTap && data.rawPointerPress == gameObject()) Dismiss();
}

bool Dismissible::DismissTopmost() {
  Dismissible* topmost = nullptr;
  for (auto* canvas : Canvas::AllCanvases()) topmost = TopmostUnder(canvas->gameObject(), topmost);
  return topmost && topmost->Dismiss();
}

}  // namespace ombrix
