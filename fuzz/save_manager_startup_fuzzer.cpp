// The save manager's start-up on a save file of any bytes (the synced copy holds the same bytes, as after
// a damaged write): it ends with a record and a file it can read again, never with a crash.
#include "fuzz/fuzz_support.h"
#include "fuzz/scratch_folder.h"
#include "game/data/save_data_json.h"
#include "game/managers/config_manager.h"
#include "game/managers/save_manager.h"
#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dreamweave;
  static const bool quiet = [] {
    ombrix::Log::ClearSinks();
    ombrix::Resources::SetRoot(DREAMWEAVE_SOURCE_RESOURCES);
    return true;
  }();
  (void)quiet;
  const auto& folder = fuzz::FreshScratchFolder();
  ombrix::Application::SetPersistentDataPath(folder.string());
  const auto bytes = fuzz::AsText(data, size);
  fuzz::WriteFile(folder / "SaveData.json", bytes);
  if (size % 2) fuzz::WriteFile(folder / "SaveData.json.bak", bytes);
  {
    ombrix::Engine engine;
    ombrix::GameObject::Create("ConfigManager")->AddComponent<ConfigManager>()->Init();
    auto* save = ombrix::GameObject::Create("SaveManager")->AddComponent<SaveManager>();
    save->Init();
    save->Save();
  }  // the engine's teardown flushes and stops whatever the save manager runs
  std::string error;
  auto text = ombrix::ReadFileText(folder / "SaveData.json");
  // The start-up may keep an unreadable file where it is (when it cannot move it aside); otherwise the
  // file it leaves must read.
  if (text && *text != bytes) fuzz::Check(ParseSaveData(*text, &error).has_value(), "the start-up wrote a file it cannot read");
  return 0;
}
