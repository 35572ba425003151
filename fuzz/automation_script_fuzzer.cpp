// Automation scripts and recordings of any bytes: the checker accepts them or names the file and line, never
// crashes; an accepted recording's options and embedded files read back.
#include "fuzz/fuzz_support.h"
#include "ombrix/host/automation_script.h"
#include "ombrix/host/host_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The game's recordings carry its save, so that "datafile" lines are read as the game reads them.
  static const bool identity = [] {
    ombrix::AppIdentity game;
    game.name = "dreamweave";
    game.recordedFiles = {"SaveData.json"};
    ombrix::SetAppIdentity(game);
    return true;
  }();
  (void)identity;
  std::string error;
  auto script = ombrix::AutomationScript::Parse(std::string(dreamweave::fuzz::AsText(data, size)), "fuzz.txt", &error);
  if (!script) {
    dreamweave::fuzz::Check(error.rfind("fuzz.txt:", 0) == 0, "a script error that names no file and line");
    return 0;
  }
  // What the host reads of a recording: its options, its files and whether it is whole.
  (void)script->options();
  for (const auto& file : script->dataFiles())
    dreamweave::fuzz::Check(file.name == "SaveData.json", "a data file the game does not carry");
  (void)script->isWhole();
  return 0;
}
