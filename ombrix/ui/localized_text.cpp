// A label bound to a language table key.
#include "ombrix/ui/localized_text.h"

#include "ombrix/core/game_object.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/text.h"

namespace ombrix {

// Ties labels to language table keys. A keyed Caption goes through Attach to a LocalizedText on
// the label's object, which writes the text and rewrites it on each language change; a fixed one
// writes its text and drops any earlier binding.
Caption TextKey(std::string_view key) {
  Caption caption(StringTable::Get(key));
  caption.key = std::string(key);
  return caption;
}

void Caption::ApplyTo(Text* label) const {
  if (!label) return;
  if (key.empty()) {
    label->set_text(text);
    // Without this an earlier key would overwrite the fixed text at the next language change.
    if (auto* bound = label->gameObject()->GetComponent<LocalizedText>()) bound->set_key({});
  } else {
    LocalizedText::Attach(label, key);
  }
}

LocalizedText* LocalizedText::Attach(Text* text, std::string_view key) {
  GameObject* object = text->gameObject();
  auto* localized = object->GetComponent<LocalizedText>();
  if (!localized) localized = object->AddComponent<LocalizedText>();
  localized->set_key(key);
  return localized;
}

void LocalizedText::set_key(std::string_view key) {
  key_ = std::string(key);
  if (key_.empty()) return language_.Stop();  // a fixed text from now on
  // A running listener is kept, since Relabel reads key_ when it fires.
  if (!language_.listening()) language_ = LanguageListener([this] { Relabel(); });
  Relabel();
}

void LocalizedText::OnDestroy() { language_.Stop(); }

void LocalizedText::Relabel() {
  if (auto* text = gameObject()->GetComponent<Text>()) text->set_text(StringTable::Get(key_));
}

}  // namespace ombrix
