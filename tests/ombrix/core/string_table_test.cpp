// The language tables against a resources folder of the test's own: the default language answering what
// another lacks, the key shown when no table has it, plural forms, the listeners of a change of language,
// and tables that cannot be used refused without changing anything.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/string_table.h"
#include "tests/support/unique_temp_path.h"

namespace ombrix {
namespace {

namespace fs = std::filesystem;

// Checks how a text is found and how the language changes, against small zh and en tables written
// afresh for each test. A lookup tries the current language, then zh, and ends with the key
// itself; built-in texts fill in only where the folder's tables have none. The tables, the
// listeners and the resources root are shared by the process, so SetUp points the root at the
// test's folder before the reset and TearDown undoes it all. A memory sink catches the warnings.
class StringTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::remove_all(root_);
    fs::create_directories(root_ / StringTable::kFolder);
    Write("zh", R"({"greeting": "你好", "only.zh": "只有中文", "enemies": "{0}个敌人", "stage": "阶段：{0}"})");
    Write("en", R"({"greeting": "Hello", "enemies": {"one": "1 enemy", "other": "{0} enemies"},
                    "only.en": "English only"})");
    Resources::SetRoot(root_);
    // Reset comes after the files and the root are in place, so a table read from here on comes
    // from this test's folder.
    StringTable::Reset();
    Log::AddSink(log_);
  }
  void TearDown() override {
    Log::RemoveSink(log_);
    // The callbacks hold references to locals of a test body that has already ended, so they are
    // removed before the root changes and the tables are reset.
    for (int id : listeners_) StringTable::RemoveListener(id);
    Resources::SetRoot(previousRoot_);
    StringTable::Reset();
    fs::remove_all(root_);
  }

  void Write(const std::string& language, const std::string& json) {
    std::ofstream(root_ / StringTable::kFolder / (language + ".json")) << json;
  }
  // Remembers the id so that TearDown removes the listener even when a failed ASSERT ends the test
  // early. A test may also remove one itself, so the same id can be removed twice.
  int Listen(std::function<void()> onChange) {
    listeners_.push_back(StringTable::AddListener(std::move(onChange)));
    return listeners_.back();
  }

  // Member initializers run before SetUp, so this still captures the root that was set before the
  // test.
  const fs::path previousRoot_ = Resources::Root();
  const fs::path root_ = dreamweave::testing::UniqueTempPath("string_table");
  std::shared_ptr<MemorySink> log_ = std::make_shared<MemorySink>();
  std::vector<int> listeners_;
};

TEST_F(StringTableTest, TheDefaultLanguageAnswersWhatTheCurrentOneLacksAndAMissingKeyShowsItself) {
  EXPECT_EQ(StringTable::Language(), "zh");
  EXPECT_EQ(StringTable::Get("greeting"), "你好");
  ASSERT_TRUE(StringTable::SetLanguage("en"));
  EXPECT_EQ(StringTable::Language(), "en");
  EXPECT_EQ(StringTable::Get("greeting"), "Hello");
  EXPECT_EQ(StringTable::Get("only.zh"), "只有中文");
  EXPECT_EQ(StringTable::Get("only.en"), "English only");
  EXPECT_EQ(StringTable::Default("greeting"), "你好");  // log lines keep the default language's words
  // Default() looks only in the default language. A key that exists just in English therefore
  // comes back as the key, and this causes the first warning in the list below.
  EXPECT_EQ(StringTable::Default("only.en"), "only.en");
  EXPECT_EQ(StringTable::Get("enemies"), "{0} enemies");  // asked without a count: the "other" form

  EXPECT_EQ(StringTable::Get("no.such.key"), "no.such.key");
  EXPECT_EQ(StringTable::Get("no.such.key"), "no.such.key");
  // The missing key was asked for twice but is listed once: a key is warned about the first time
  // only, so a text drawn every frame would not flood the log.
  EXPECT_EQ(log_->Messages(LogLevel::Warning), (std::vector<std::string>{"StringTable: no text for \"only.en\"",
                                                                     "StringTable: no text for \"no.such.key\""}));

  StringTable::Reset();
  EXPECT_EQ(StringTable::Language(), "zh");
  EXPECT_EQ(StringTable::Get("greeting"), "你好");
}

TEST_F(StringTableTest, PluralFormsFollowTheCountInEnglishAndChineseHasOneForm) {
  struct Case {
    const char* language;
    const char* key;
    std::int64_t n;
    const char* text;
  };
  // In English only a count of exactly 1 takes the "one" form; 0, 2 and -1 take "other". The
  // placeholder {0} comes back as it stands, so putting the number in is left to the caller.
  const Case cases[] = {
      {"zh", "enemies", 1, "{0}个敌人"},    {"zh", "enemies", 2, "{0}个敌人"},
      {"en", "enemies", 1, "1 enemy"},      {"en", "enemies", 0, "{0} enemies"},
      {"en", "enemies", 2, "{0} enemies"},  {"en", "enemies", -1, "{0} enemies"},
      {"en", "greeting", 1, "Hello"},       // a plain text serves every count
      {"en", "stage", 1, "阶段：{0}"},       // a key English lacks: the default language's text
      {"en", "no.count", 3, "no.count"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " " + c.key + " " + std::to_string(c.n));
    ASSERT_TRUE(StringTable::SetLanguage(c.language));
    EXPECT_EQ(StringTable::GetPlural(c.key, c.n), c.text);
  }
}

TEST_F(StringTableTest, ListenersRunInOrderAfterEachChangeOfLanguageOnly) {
  std::vector<std::string> calls;
  // Reading a text inside the callback shows that the new language is already in force when
  // listeners run.
  Listen([&] { calls.push_back("first saw " + StringTable::Get("greeting")); });
  const int second = Listen([&] { calls.push_back("second"); });
  // Captured by reference because the fourth listener is added after the third; by the time the
  // third runs, this holds the fourth's id.
  int removedByFirst = 0;
  Listen([&] {
    calls.push_back("third removes the fourth");
    StringTable::RemoveListener(removedByFirst);
  });
  removedByFirst = Listen([&] { calls.push_back("fourth"); });

  ASSERT_TRUE(StringTable::SetLanguage("en"));
  // The fourth was still registered when the round began, but the third removed it before its
  // turn, so it is not called.
  EXPECT_EQ(calls, (std::vector<std::string>{"first saw Hello", "second", "third removes the fourth"}));

  calls.clear();
  // Choosing the current language again succeeds without calling a listener, while an unknown
  // language fails. Neither counts as a change.
  ASSERT_TRUE(StringTable::SetLanguage("en"));  // no change
  EXPECT_FALSE(StringTable::SetLanguage("fr"));  // no table
  EXPECT_TRUE(calls.empty());

  StringTable::RemoveListener(second);
  ASSERT_TRUE(StringTable::SetLanguage("zh"));
  EXPECT_EQ(calls, (std::vector<std::string>{"first saw 你好", "third removes the fourth"}));
}

TEST_F(StringTableTest, ATableThatCannotBeUsedIsRefusedWithItsReasonAndChangesNothing) {
  Write("xx", R"({"greeting": "unfinished)");
  // This plural entry has "one" and "few" but no "other", the form that a lookup without a count
  // would need.
  Write("pl", R"({"enemies": {"one": "1", "few": "2"}})");
  Write("ar", R"(["not", "an", "object"])");
  Write("nu", R"({"greeting": 5})");
  int changes = 0;
  Listen([&] { ++changes; });
  // The first four codes have a file with unusable content, and "fr" has none. The rest are not
  // accepted as codes: wrong case, a path, and an empty name.
  for (const char* code : {"xx", "pl", "ar", "nu", "fr", "EN", "../Strings/zh", ""}) {
    SCOPED_TRACE(code);
    std::string error;
    EXPECT_FALSE(StringTable::SetLanguage(code, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(StringTable::ReadTable(code).has_value());
    EXPECT_EQ(StringTable::Language(), "zh");
    EXPECT_EQ(StringTable::Get("greeting"), "你好");
  }
  EXPECT_EQ(changes, 0);
}

TEST_F(StringTableTest, ReadTableFlattensPluralFormsAndLanguagesListsTheDefaultFirst) {
  const auto en = StringTable::ReadTable("en");
  ASSERT_TRUE(en.has_value());
  // A plural entry becomes one flat key per form, joined with '#'. The result holds the file's own
  // keys only: "stage", which English lacks, is not filled in from zh.
  EXPECT_EQ(*en, (std::map<std::string, std::string>{{"greeting", "Hello"},
                                                     {"enemies#one", "1 enemy"},
                                                     {"enemies#other", "{0} enemies"},
                                                     {"only.en", "English only"}}));
  Write("de", R"({"greeting": "Hallo"})");
  std::ofstream(root_ / StringTable::kFolder / "notes.txt") << "not a table";
  EXPECT_EQ(StringTable::Languages(), (std::vector<std::string>{"zh", "de", "en"}));
}

TEST_F(StringTableTest, ALanguageListenerListensUntilItIsStoppedReplacedOrDestroyed) {
  std::vector<std::string> calls;
  // Switches to the other of the two languages, so each call is a real change. Clearing first
  // leaves only the calls of that change to compare.
  auto change = [&] {
    calls.clear();
    ASSERT_TRUE(StringTable::SetLanguage(StringTable::Language() == "zh" ? "en" : "zh"));
  };

  LanguageListener none;
  EXPECT_FALSE(none.listening());
  none.Stop();

  LanguageListener a([&] { calls.push_back("a"); });
  {
    LanguageListener scoped([&] { calls.push_back("scoped"); });
    EXPECT_TRUE(scoped.listening());
    change();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "scoped"}));
  }
  change();
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

  // Moving hands over the one registration, so the callback runs once per change, not twice, and
  // stopping the moved-from object must not end it.
  LanguageListener moved(std::move(a));  // the listener goes along; the moved-from one removes nothing
  EXPECT_FALSE(a.listening());
  EXPECT_TRUE(moved.listening());
  a.Stop();
  change();
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));

  // Without removing the listener it held, the assignment would leave "a" registered with no
  // owner, and the change below would record both.
  moved = LanguageListener([&] { calls.push_back("b"); });  // the one it held is removed
  change();
  EXPECT_EQ(calls, (std::vector<std::string>{"b"}));

  moved.Stop();
  moved.Stop();
  EXPECT_FALSE(moved.listening());
  change();
  EXPECT_TRUE(calls.empty());
}

TEST_F(StringTableTest, BuiltInTextsServeWhereTheResourcesHaveNoneAndNeverOverTheirs) {
  ASSERT_TRUE(StringTable::AddBuiltInTable("zh", R"({"greeting": "旧的问候", "lib.title": "星海"})"));
  ASSERT_TRUE(StringTable::AddBuiltInTable("de", R"({"lib.title": "Sternenmeer"})"));
  EXPECT_EQ(StringTable::Get("greeting"), "你好");  // the program's own table wins
  EXPECT_EQ(StringTable::Get("lib.title"), "星海");
  ASSERT_TRUE(StringTable::SetLanguage("de"));       // a language the library alone brings
  EXPECT_EQ(StringTable::Get("lib.title"), "Sternenmeer");
  // Neither the built-in German table nor the folder has a German greeting, so the lookup falls
  // back to the folder's zh table.
  EXPECT_EQ(StringTable::Get("greeting"), "你好");
  EXPECT_EQ(StringTable::Languages(), (std::vector<std::string>{"zh", "de", "en"}));
  std::string error;
  EXPECT_FALSE(StringTable::AddBuiltInTable("en", "{not json", &error));
  EXPECT_FALSE(error.empty());

  // A program with no tables at all still reads the library's words.
  fs::create_directories(root_ / "bare");
  // The new root takes effect without a reset: the language stays "de", and lookups no longer see
  // the tables of the old folder.
  Resources::SetRoot(root_ / "bare");
  EXPECT_EQ(StringTable::Get("lib.title"), "Sternenmeer");
  ASSERT_TRUE(StringTable::SetLanguage("zh"));
  EXPECT_EQ(StringTable::Get("lib.title"), "星海");
  // The built-in greeting was hidden by the folder's own until now. With no table in the new root,
  // it is the one that answers.
  EXPECT_EQ(StringTable::Get("greeting"), "旧的问候");
  EXPECT_FALSE(log_->Contains("StringTable:")) << "nothing missing, nothing unreadable";
}

}  // namespace
}  // namespace ombrix
