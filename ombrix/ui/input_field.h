// A one-line text input: shows its text in the text component (the placeholder while empty), takes
// keyboard text while selected, shows a blinking caret then, and reports changes and the end of an
// edit (Return, or losing the selection). Main thread.
#pragma once
#include <string>

#include "ombrix/core/ombrix_export.h"
#include "ombrix/ui/selectable.h"

namespace ombrix {

class Text;

class OMBRIX_API InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
 public:
  UiEvent<const std::string&> onValueChanged;
  UiEvent<const std::string&> onEndEdit;
  int characterLimit = 0;  // 0: none; counted in characters

  const std::string& text() const { return text_; }
  void set_text(std::string value);
  void SetTextWithoutNotify(std::string value);
  Text* textComponent() const { return text_component_.get(); }
  void set_textComponent(Text* t);
  Graphic* placeholder() const { return placeholder_.get(); }
  void set_placeholder(Graphic* g);
  bool isFocused() const { return focused_; }
  // Caret visible this frame (focused, and in the lit half of the blink).
  bool caretVisible() const;

  // Automation and keyboard entry: replaces the text as typed and ends the edit.
  bool TypeText(const std::string& value);

  void OnPointerClick(PointerEventData&) override {}
  void OnSelect() override;
  void OnDeselect() override;
  void OnTextInput(const std::string& utf8) override;
  void OnKey(EventSystem::Key key) override;

 protected:
  void Start() override { UpdateLabel(); }
  void Update() override;

 private:
  void Set(std::string value, bool notify);
  void UpdateLabel();
  std::string text_;
  Ref<Text> text_component_;
  Ref<Graphic> placeholder_;
  bool focused_ = false;
  bool caret_lit_ = false;
};

}  // namespace ombrix
