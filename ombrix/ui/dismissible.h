// A card shown over the screen that the back key (Escape, or Android's back) closes while it is the
// topmost card shown, and a tap on its own dimmed backdrop too, where closing there loses nothing.
// Closing presses the card's close control, so the card's own close logic runs exactly as for the
// player's press. The component lives on the backdrop: the full-cover raycast target under the card.
// Main thread.
#pragma once
#include "ombrix/core/component.h"
#include "ombrix/core/ombrix_export.h"
#include "ombrix/ui/event_system.h"

namespace ombrix {

class Button;

class OMBRIX_API Dismissible : public Component, public IPointerClickHandler {
 public:
  // The control that closes the card (its 关闭 or 取消).
  Ref<Button> closeButton;
  // Off where a stray tap beside the card must not decide for the player.
  bool closeOnBackdropTap = true;

  // Presses the close control; false when it cannot act.
  bool Dismiss();
  void OnPointerClick(PointerEventData& data) override;

  // The back key's action: dismisses the topmost shown card, in drawing order over every canvas; false
  // when no card is shown.
  static bool DismissTopmost();
};

}  // namespace ombrix
