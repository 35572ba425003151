// The language tables: read from the resources on first use, flattened to one map per language.
#include "ombrix/core/string_table.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>

#include "ombrix/core/json_safe.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"

namespace ombrix {
namespace {

using Table = std::map<std::string, std::string, std::less<>>;

struct State {
  std::string language = StringTable::kDefaultLanguage;
  std::map<std::string, Table, std::less<>> tables;  // by language, loaded on first use from root
  std::filesystem::path root;
  std::map<std::string, Table, std::less<>> builtIn;  // by language, under the resources' tables
  std::set<std::string, std::less<>> missing;         // keys no table has: their own text, logged once
  std::vector<std::pair<int, std::function<void()>>> listeners;
  int nextListener = 1;
};

State& S() {
  static State state;
  return state;
}

bool NotALanguage(std::string_view code, std::string* error) {
  if (StringTable::IsLanguageCode(code)) return false;
  if (error) *error = "\"" + std::string(code) + "\" is not a language code";
  return true;
}

std::optional<Table> Parse(std::string_view text, const std::string& name, std::string* error) {
  auto fail = [error, &name](std::string why) -> std::optional<Table> {
    if (error) *error = name + ": " + std::move(why);
    return std::nullopt;
  };
  std::string parseError;
  const auto root = ParseJson(text, &parseError);
  if (!root) return fail(parseError);
  if (!root->is_object()) return fail("not a JSON object");
  Table table;
  for (const auto& [key, value] : root->items()) {
    if (value.is_string()) {
      table.emplace(key, value.get<std::string>());
      continue;
    }
    if (!value.is_object() || value.empty()) return fail("\"" + key + "\" is neither a text nor plural forms");
    for (const auto& [form, text] : value.items()) {
      if ((form != "one" && form != "other") || !text.is_string())
        return fail("\"" + key + "\" has a form other than \"one\" and \"other\" texts");
      table.emplace(key + "#" + form, text.get<std::string>());
    }
  }
  return table;
}

// The resources' own table of a language; none, with the reason, when the code is none, the file is not
// there or not readable (`absent` then set) or is no table.
std::optional<Table> ReadResourceTable(std::string_view language, std::string* error, bool* absent = nullptr) {
  if (NotALanguage(language, error)) return std::nullopt;
  const std::string path = std::string(StringTable::kFolder) + "/" + std::string(language) + ".json";
  const auto text = Resources::LoadText(path);
  if (absent) *absent = !text;
  if (!text) {
    if (error) *error = "no readable table " + path;
    return std::nullopt;
  }
  return Parse(*text, path, error);
}

// The resources' table of a language over the texts built in for it; none, with the reason, when there
// is neither or the resources' table is not one.
std::optional<Table> Load(std::string_view language, std::string* error) {
  bool absent = false;
  auto table = ReadResourceTable(language, error, &absent);
  const auto builtIn = S().builtIn.find(language);
  if (builtIn == S().builtIn.end()) return table;
  if (!table && absent) return builtIn->second;
  if (table) table->insert(builtIn->second.begin(), builtIn->second.end());
  return table;
}

const Table* TableOf(std::string_view language) {
  State& s = S();
  if (s.root != Resources::Root()) {  // another resources folder: its own tables
    s.tables.clear();
    s.root = Resources::Root();
  }
  if (auto found = s.tables.find(language); found != s.tables.end()) return &found->second;
  std::string error;
  auto table = Load(language, &error);
  if (!table) {
    Log::Error("StringTable: " + error);
    table.emplace();  // asked once: an unreadable table stays empty instead of being read each frame
  }
  return &s.tables.emplace(std::string(language), std::move(*table)).first->second;
}

const std::string* Find(std::string_view language, std::string_view key) {
  const Table* table = TableOf(language);
  if (auto found = table->find(key); found != table->end()) return &found->second;
  return nullptr;
}

const std::string& Missing(std::string_view key) {
  auto [where, added] = S().missing.emplace(key);
  if (added) Log::Warning("StringTable: no text for \"" + std::string(key) + "\"");
  return *where;
}

const std::string& Lookup(std::string_view language, std::string_view key) {
  if (const std::string* text = Find(language, key)) return *text;
  if (const std::string* text = Find(StringTable::kDefaultLanguage, key)) return *text;
  return Missing(key);
}

}  // namespace

bool StringTable::IsLanguageCode(std::string_view code) {
  if (code.size() < 2 || code.size() > 8 || code.front() == '-' || code.back() == '-') return false;
  return std::all_of(code.begin(), code.end(), [](char c) { return (c >= 'a' && c <= 'z') || c == '-'; });
}

std::vector<std::string> StringTable::Languages() {
  std::vector<std::string> codes;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(Resources::Root() / kFolder, ec)) {
    const std::string stem = entry.path().stem().string();
    if (entry.path().extension() == ".json" && IsLanguageCode(stem)) codes.push_back(stem);
  }
  for (const auto& [code, table] : S().builtIn)
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
  std::sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
    if ((a == kDefaultLanguage) != (b == kDefaultLanguage)) return a == kDefaultLanguage;
    return a < b;
  });
  return codes;
}

bool StringTable::SetLanguage(std::string_view code, std::string* error) {
  State& s = S();
  if (code == s.language) return true;
  auto table = Load(code, error);
  if (!table) return false;
  TableOf(kDefaultLanguage);  // the tables of the current resources folder
  s.tables.insert_or_assign(std::string(code), std::move(*table));
  s.language = std::string(code);
  // A listener may add or remove listeners: call the ones there now, each if still there.
  std::vector<int> ids;
  for (const auto& listener : s.listeners) ids.push_back(listener.first);
  for (int id : ids) {
    auto found = std::find_if(s.listeners.begin(), s.listeners.end(), [id](const auto& l) { return l.first == id; });
    if (found == s.listeners.end()) continue;
    auto call = found->second;  // a copy: the listener may remove itself
    call();
  }
  return true;
}

const std::string& StringTable::Language() { return S().language; }

const std::string& StringTable::Get(std::string_view key) {
  const std::string& language = S().language;
  if (const std::string* text = Find(language, key)) return *text;
  // A counted text asked for without a count reads as its "other" form.
  const std::string other = std::string(key) + "#other";
  if (const std::string* text = Find(language, other)) return *text;
  return Lookup(language, key);
}

const std::string& StringTable::Default(std::string_view key) { return Lookup(kDefaultLanguage, key); }

const std::string& StringTable::GetIn(std::string_view language, std::string_view key) {
  if (!IsLanguageCode(language)) return Default(key);
  return Lookup(language, key);
}

const std::string& StringTable::GetPlural(std::string_view key, std::int64_t n) {
  const std::string& language = S().language;
  const bool one = n == 1 && language != kDefaultLanguage;  // Chinese does not inflect for number
  const std::string formKey = std::string(key) + (one ? "#one" : "#other");
  if (const std::string* text = Find(language, formKey)) return *text;
  if (const std::string* text = Find(language, key)) return *text;
  if (const std::string* text = Find(kDefaultLanguage, std::string(key) + "#other")) return *text;
  return Lookup(kDefaultLanguage, key);
}

int StringTable::AddListener(std::function<void()> onChange) {
  State& s = S();
  s.listeners.emplace_back(s.nextListener, std::move(onChange));
  return s.nextListener++;
}

void StringTable::RemoveListener(int id) {
  auto& listeners = S().listeners;
  listeners.erase(std::remove_if(listeners.begin(), listeners.end(), [id](const auto& l) { return l.first == id; }),
                  listeners.end());
}

LanguageListener::LanguageListener(std::function<void()> onChange)
    : id_(StringTable::AddListener(std::move(onChange))) {}

LanguageListener::LanguageListener(LanguageListener&& other) noexcept : id_(std::exchange(other.id_, 0)) {}

LanguageListener& LanguageListener::operator=(LanguageListener&& other) noexcept {
  if (this != &other) {
    Stop();
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

LanguageListener::~LanguageListener() { Stop(); }

void LanguageListener::Stop() {
  if (id_) StringTable::RemoveListener(std::exchange(id_, 0));
}

std::optional<std::map<std::string, std::string>> StringTable::ReadTable(std::string_view language,
                                                                        std::string* error) {
  auto table = ReadResourceTable(language, error);
  if (!table) return std::nullopt;
  return std::map<std::string, std::string>(table->begin(), table->end());
}

bool StringTable::AddBuiltInTable(std::string_view language, std::string_view json, std::string* error) {
  if (NotALanguage(language, error)) return false;
  auto table = Parse(json, "built-in " + std::string(language) + " texts", error);
  if (!table) return false;
  State& s = S();
  Table& texts = s.builtIn[std::string(language)];
  texts.insert(table->begin(), table->end());
  s.tables.clear();  // read again, with these beneath
  return true;
}

void StringTable::Reset() {
  State& s = S();
  s.language = kDefaultLanguage;
  s.tables.clear();
  s.builtIn.clear();
  s.missing.clear();
}

}  // namespace ombrix
