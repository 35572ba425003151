// The game's language tables hold together: every key in both with the same placeholders, every English
// counted text with both forms, no empty text, no Chinese in English, and Chinese the language a new
// player starts in. Each failure names the key, so whoever added it knows what to mend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "ombrix/core/string_table.h"
#include "tests/support/chinese_text.h"

namespace dreamweave {
namespace {

using ombrix::StringTable;
using Table = std::map<std::string, std::string>;

// Texts that may be empty because empty is what they mean.
const std::set<std::string> kMayBeEmpty = {
    "number.group_separator",  // Chinese writes a count's digits ungrouped
};

// "battle.stage" for "battle.stage#one": the entry a flattened form belongs to, and the form.
std::pair<std::string, std::string> EntryOf(const std::string& flatKey) {
  const auto hash = flatKey.find('#');
  if (hash == std::string::npos) return {flatKey, ""};
  return {flatKey.substr(0, hash), flatKey.substr(hash + 1)};
}

// The numbers of the {N} placeholders, or the reason the text is not a pattern the formatter takes
// ("{{" and "}}" stand for braces; any other brace fails at run time).
struct Placeholders {
  std::set<int> numbers;
  std::string error;
};
Placeholders PlaceholdersOf(const std::string& text) {
  Placeholders found;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '}') {
      if (i + 1 < text.size() && text[i + 1] == '}') {
        ++i;
        continue;
      }
      found.error = "a lone '}'";
      return found;
    }
    if (text[i] != '{') continue;
    if (i + 1 < text.size() && text[i + 1] == '{') {
      ++i;
      continue;
    }
    const std::size_t close = text.find('}', i);
    const std::string inside = close == std::string::npos ? "" : text.substr(i + 1, close - i - 1);
    if (inside.empty() || inside.size() > 2 || !std::all_of(inside.begin(), inside.end(), ::isdigit)) {
      found.error = "'" + text.substr(i, close == std::string::npos ? std::string::npos : close - i + 1) +
                    "' is not a placeholder {0}, {1}…";
      return found;
    }
    found.numbers.insert(std::stoi(inside));
    i = close;
  }
  return found;
}

std::string Describe(const std::set<int>& numbers) {
  std::string out;
  for (int n : numbers) out += "{" + std::to_string(n) + "}";
  return out.empty() ? "none" : out;
}

class LanguageTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StringTable::Reset();
    for (const char* language : {"zh", "en"}) {
      std::string error;
      auto table = StringTable::ReadTable(language, &error);
      ASSERT_TRUE(table.has_value()) << language << ": " << error;
      tables_[language] = std::move(*table);
    }
  }
  void TearDown() override { StringTable::Reset(); }

  // The table's entries, a counted text's forms together under its key.
  std::map<std::string, std::map<std::string, std::string>> Entries(const std::string& language) {
    std::map<std::string, std::map<std::string, std::string>> entries;
    for (const auto& [flatKey, text] : tables_[language]) {
      auto [key, form] = EntryOf(flatKey);
      entries[key][form] = text;
    }
    return entries;
  }

  std::map<std::string, Table> tables_;
};

TEST_F(LanguageTablesTest, BothLanguagesHaveTheSameKeys) {
  const auto zh = Entries("zh"), en = Entries("en");
  for (const auto& [key, forms] : zh) EXPECT_TRUE(en.count(key)) << "\"" << key << "\" is in zh.json, not in en.json";
  for (const auto& [key, forms] : en) EXPECT_TRUE(zh.count(key)) << "\"" << key << "\" is in en.json, not in zh.json";
}

TEST_F(LanguageTablesTest, EveryEnglishCountedTextHasItsOneAndOtherForms) {
  for (const auto& [key, forms] : Entries("en")) {
    if (forms.count("")) continue;  // a plain text
    EXPECT_TRUE(forms.count("one") && forms.count("other"))
        << "en \"" << key << "\" is a counted text without both \"one\" and \"other\"";
  }
}

TEST_F(LanguageTablesTest, EachKeyHasTheSamePlaceholdersInBothLanguages) {
  const auto zh = Entries("zh"), en = Entries("en");
  for (const auto& [language, entries] : {std::pair{"zh", zh}, std::pair{"en", en}})
    for (const auto& [key, forms] : entries)
      for (const auto& [form, text] : forms) {
        const Placeholders found = PlaceholdersOf(text);
        EXPECT_TRUE(found.error.empty()) << language << " \"" << key << "\" (" << text << "): " << found.error;
      }
  for (const auto& [key, zhForms] : zh) {
    const auto enEntry = en.find(key);
    if (enEntry == en.end()) continue;  // told by the test of the keys
    // Chinese has one form; a counted English text's "one" may spell its number out ("1 level").
    const std::set<int> expected = PlaceholdersOf(zhForms.count("") ? zhForms.at("") : zhForms.begin()->second).numbers;
    for (const auto& [form, text] : enEntry->second) {
      const std::set<int> numbers = PlaceholdersOf(text).numbers;
      const bool matches = form == "one" ? std::includes(expected.begin(), expected.end(), numbers.begin(), numbers.end())
                                         : numbers == expected;
      EXPECT_TRUE(matches) << "\"" << key << "\"" << (form.empty() ? "" : " (" + form + ")") << ": en \"" << text
                           << "\" has " << Describe(numbers) << ", zh has " << Describe(expected);
    }
  }
}

TEST_F(LanguageTablesTest, NoTextIsEmptyAndEnglishHoldsNoChinese) {
  for (const auto& [language, table] : tables_)
    for (const auto& [flatKey, text] : table)
      EXPECT_TRUE(!text.empty() || kMayBeEmpty.count(EntryOf(flatKey).first))
          << language << " \"" << flatKey << "\" is empty";
  for (const auto& [flatKey, text] : tables_["en"]) {
    const auto chinese = testing::FirstChineseCharacter(text);
    EXPECT_FALSE(chinese.has_value()) << "en \"" << flatKey << "\" holds Chinese ('" << chinese.value_or("")
                                      << "'): " << text;
  }
}

TEST_F(LanguageTablesTest, ANewPlayerStartsInChineseAndBothLanguagesAreOffered) {
  EXPECT_STREQ(StringTable::kDefaultLanguage, "zh");
  EXPECT_EQ(StringTable::Language(), "zh");
  const auto languages = StringTable::Languages();
  ASSERT_FALSE(languages.empty());
  EXPECT_EQ(languages.front(), "zh");
  EXPECT_NE(std::find(languages.begin(), languages.end(), "en"), languages.end());
}

TEST(PlaceholderReadingTest, ReadsNumberedPlaceholdersAndRefusesWhatTheFormatterWouldNot) {
  struct Case {
    const char* text;
    std::set<int> numbers;
    bool ok;
  } cases[] = {
      {"阶段：{0}", {0}, true},          {"{1} / {0}", {0, 1}, true},      {"{0}{0}", {0}, true},
      {"{{literal}} {2}", {2}, true},    {"no values", {}, true},          {"{name}", {}, false},
      {"{0", {}, false},                 {"a } b", {}, false},             {"{}", {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Placeholders found = PlaceholdersOf(c.text);
    EXPECT_EQ(found.error.empty(), c.ok) << found.error;
    if (c.ok) {
      EXPECT_EQ(found.numbers, c.numbers);
    }
  }
}

}  // namespace
}  // namespace dreamweave
