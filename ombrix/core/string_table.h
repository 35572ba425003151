// The player's language and the screen's texts in it: one table per language in the resources
// ("Strings/zh.json", "Strings/en.json"), a JSON object of keys by purpose ("battle.stage") to texts,
// or, for a text that counts something, to its plural forms ({"one": "1 level", "other": "{0} levels"}).
// The default language's table is always loaded: it answers a key another table lacks, and log lines,
// which keep their own wording in every language, take their texts from it. Main thread.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API StringTable {
 public:
  static constexpr const char* kDefaultLanguage = "zh";
  static constexpr const char* kFolder = "Strings";

  // Whether code can name a language ("zh", "en", "pt-br": 2 to 8 lower-case letters and inner dashes),
  // and so a table's file, with nothing that could lead its path elsewhere.
  static bool IsLanguageCode(std::string_view code);
  // The languages with a table in the resources, the default first, the rest by code.
  static std::vector<std::string> Languages();
  // Makes code the current language, loading its table. False, with the reason in error and nothing
  // changed, when the code is not a language's ("zh", "en") or its table cannot be read. The listeners
  // run when the language changed.
  static bool SetLanguage(std::string_view code, std::string* error = nullptr);
  static const std::string& Language();

  // The text of key in the current language; the default language's when this table lacks it; the key
  // itself when neither has it (logged once per key), so that a missing text shows where it belongs.
  static const std::string& Get(std::string_view key);
  // The same in the default language, whatever the player chose: for log lines.
  static const std::string& Default(std::string_view key);
  // The same in a given language (a language's own name, "language.name", in the language chooser).
  static const std::string& GetIn(std::string_view language, std::string_view key);
  // The plural form of key for n: "one" for 1 in English, "other" otherwise (Chinese has only "other").
  // A plain text entry serves every n.
  static const std::string& GetPlural(std::string_view key, std::int64_t n);

  // Called after each change of language, in the order added (main thread). The id removes it.
  static int AddListener(std::function<void()> onChange);
  static void RemoveListener(int id);

  // One language's table as read from the resources (no built-in texts), plural forms as "key#one" and
  // "key#other"; none, with the reason, when it cannot be read or is not such a table. For checks of the
  // tables.
  static std::optional<std::map<std::string, std::string>> ReadTable(std::string_view language,
                                                                    std::string* error = nullptr);
  // Texts a library carries for a program whose resources lack them (a library linked into another
  // program): one language's table as JSON text, beneath whatever the resources' table of that language
  // says; a language with built-in texts alone can be chosen. False, with the reason, when json is no table.
  static bool AddBuiltInTable(std::string_view language, std::string_view json, std::string* error = nullptr);

  // Forgets the loaded tables and the built-in texts and returns to the default language (tests, a new
  // resources root).
  static void Reset();
};

// One listener of the language, removed when this is destroyed, stopped or assigned another: a component
// keeps one as a member, so the callback that captures it can never be called after it is gone.
class OMBRIX_API LanguageListener {
 public:
  LanguageListener() = default;  // listens to nothing
  explicit LanguageListener(std::function<void()> onChange);
  LanguageListener(LanguageListener&& other) noexcept;
  LanguageListener& operator=(LanguageListener&& other) noexcept;
  LanguageListener(const LanguageListener&) = delete;
  LanguageListener& operator=(const LanguageListener&) = delete;
  ~LanguageListener();

  // Removes the listener; nothing when there is none.
  void Stop();
  bool listening() const { return id_ != 0; }

 private:
  int id_ = 0;  // StringTable's, from 1
};

}  // namespace ombrix
