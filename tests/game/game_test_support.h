// Shared fixture of the game tests: a fresh data folder per test, an engine, and a memory log sink in
// place of the console, so that tests can assert exact log lines.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/managers/config_manager.h"
#include "game/managers/save_manager.h"
#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"

namespace dreamweave::testing {

namespace fs = std::filesystem;

// A folder removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() /
            ("dreamweave-game-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

inline std::string ReadText(const fs::path& path) {
  return ombrix::ReadFileText(path).value_or("<missing>");
}

// Files of a folder by name, sorted.
inline std::vector<std::string> FileNames(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A resources folder of a test's own gets the shipped language tables, so its screens read as the game's do.
inline void CopyStringTables(const fs::path& root) {
  fs::create_directories(root / "Strings");
  for (const auto& entry : fs::directory_iterator(fs::path(DREAMWEAVE_SOURCE_RESOURCES) / "Strings"))
    fs::copy_file(entry.path(), root / "Strings" / entry.path().filename(), fs::copy_options::overwrite_existing);
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ombrix::Resources::SetRoot(DREAMWEAVE_SOURCE_RESOURCES);
    ombrix::Application::SetPersistentDataPath(data.path().string());
    ombrix::Log::ClearSinks();
    ombrix::Log::AddSink(sink);
  }
  void TearDown() override {
    engine.reset();  // components' OnDestroy may still log
    ombrix::Log::ResetSinks();
    ombrix::Resources::SetRoot(DREAMWEAVE_SOURCE_RESOURCES);
  }

  ConfigManager* MakeConfig() {
    auto* config = ombrix::GameObject::Create("ConfigManager")->AddComponent<ConfigManager>();
    config->Init();
    return config;
  }
  SaveManager* MakeSaveManager(bool init = true) {
    auto* save = ombrix::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    if (init) save->Init();
    return save;
  }
  // Drops the scene's objects and makes a new engine, as a restart of the app would.
  void Restart() {
    engine.reset();
    engine = std::make_unique<ombrix::Engine>();
  }
  fs::path SavePath() const { return data.path() / "SaveData.json"; }
  fs::path BackupPath() const { return data.path() / "SaveData.json.bak"; }
  // The log once the save's newest state was written.
  std::vector<std::string> TakeLog() {
    if (auto* owner = SaveManager::Inst()) owner->Flush();
    auto lines = sink->Messages();
    sink->Clear();
    return lines;
  }
  // The same without the save's success lines, which the writer thread logs when it replaced the file,
  // so that their place among the main thread's lines varies; their number goes to savedLines.
  std::vector<std::string> TakeLogApartFromSaves(int* savedLines) {
    std::vector<std::string> rest;
    *savedLines = 0;
    for (auto& line : TakeLog()) {
      if (line.rfind("💾 存档保存成功，文件路径：", 0) == 0) ++*savedLines;
      else rest.push_back(std::move(line));
    }
    return rest;
  }

  TempFolder data;  // first: outlives the engine
  std::shared_ptr<ombrix::MemorySink> sink = std::make_shared<ombrix::MemorySink>();
  std::unique_ptr<ombrix::Engine> engine = std::make_unique<ombrix::Engine>();
};

}  // namespace dreamweave::testing
