// Controls with states: a selectable tints its target graphic with the colour of its state (normal,
// highlighted, pressed, selected, disabled), cross-fading over fadeDuration seconds of game time once it
// runs, and takes input only while interactable (and every canvas group above allows it). Buttons invoke onClick; toggles flip isOn and show their check graphic.
// Main thread.
#pragma once
#include "ombrix/core/component.h"
#include "ombrix/core/ombrix_export.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/ui_event.h"

namespace ombrix {

class Graphic;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
  Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
  Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

class OMBRIX_API Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler {
 public:
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable() const { return interactable_; }
  void set_interactable(bool on);
  // Interactable, enabled, and allowed by the canvas groups above.
  bool IsInteractable() const;
  Graphic* targetGraphic() const { return target_.get(); }
  void set_targetGraphic(Graphic* g);
  const ColorBlock& colors() const { return colors_; }
  void set_colors(const ColorBlock& c);
  State currentState() const;

  void OnPointerDown(PointerEventData&) override;
  void OnPointerUp(PointerEventData&) override;
  void OnPointerEnter(PointerEventData&) override;
  void OnPointerExit(PointerEventData&) override;
  void OnSelect() override;
  void OnDeselect() override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void ApplyState();

 private:
  bool interactable_ = true;
  Ref<Graphic> target_;
  ColorBlock colors_;
  bool pressed_ = false, hovered_ = false, selected_ = false;
  bool running_ = false;  // has had an Update: state changes fade from then on
  bool fading_ = false;
  float fade_elapsed_ = 0;
  Color fade_from_, fade_to_;
};

class OMBRIX_API Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;
  // Invoked instead of onClick when the button is clicked while its own interactable flag is off, so
  // that a control shown disabled can still say why it cannot act. An inactive button, or one whose
  // canvas groups block interaction, stays silent.
  UiEvent<> onRefusedClick;
  void OnPointerClick(PointerEventData&) override;
  // Whether a click would do anything: the button is interactable, or refuses with a reason to show.
  // Automation asks this rather than IsInteractable, so a script can press a grey button as a player can.
  bool AnswersClick() const;
  // What a click does, for automation and keyboard; false when it did nothing (AnswersClick false).
  bool Press();
};

class OMBRIX_API Toggle : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<bool> onValueChanged;
  bool isOn() const { return is_on_; }
  void set_isOn(bool on);
  // Sets the value without invoking onValueChanged.
  void SetIsOnWithoutNotify(bool on);
  // The check mark, shown while on.
  Graphic* graphic() const { return graphic_.get(); }
  void set_graphic(Graphic* g);
  void OnPointerClick(PointerEventData&) override;
  bool Press();

 protected:
  void Start() override { UpdateGraphic(); }

 private:
  void UpdateGraphic();
  bool is_on_ = true;
  Ref<Graphic> graphic_;
};

}  // namespace ombrix
