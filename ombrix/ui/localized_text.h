// A text that shows one entry of the language tables and follows the player's language: set on a
// label at build time, it writes its key's text now and again after each change of language. Texts
// that insert values (counts, times) are written by their owners, which listen to the change
// themselves. Main thread.
#pragma once
#include <string>
#include <string_view>
#include <utility>

#include "ombrix/core/component.h"
#include "ombrix/core/ombrix_export.h"
#include "ombrix/core/string_table.h"

namespace ombrix {

class Text;

// What a UI builder writes on a label: a fixed text, or (made by TextKey) a table key's text that
// follows the language.
struct Caption {
  Caption(const char* fixed) : text(fixed) {}
  Caption(std::string fixed) : text(std::move(fixed)) {}
  std::string text;
  std::string key;  // when set, text is this key's in the current language
  // Writes the caption on a label, binding it to the key when there is one.
  OMBRIX_API void ApplyTo(Text* label) const;
};
// The caption of a table key: its text now, and again after each change of language.
OMBRIX_API Caption TextKey(std::string_view key);

class OMBRIX_API LocalizedText : public Component {
 public:
  // Shows key's text on the text's object and keeps it in the language.
  static LocalizedText* Attach(Text* text, std::string_view key);
  const std::string& key() const { return key_; }
  void set_key(std::string_view key);
  void OnDestroy() override;

 private:
  void Relabel();
  std::string key_;
  LanguageListener language_;
};

}  // namespace ombrix
