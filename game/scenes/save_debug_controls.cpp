// One table of the save's debugging controls, read by both the inspector and automation; after a
// DeleteSave the game's screen shows the new record.
#include "game/scenes/save_debug_controls.h"

#include <optional>
#include <string>

#include "game/battle/player_attack.h"
#include "game/managers/game_manager.h"
#include "game/managers/save_manager.h"
#include "game/ui/ui_manager.h"
#include "ombrix/core/automation_targets.h"
#include "ombrix/core/log.h"

namespace dreamweave {
namespace {

// What a control did, or why it could not.
struct Outcome {
  std::string line;
  bool failed = false;
};

struct SaveDebugControl {
  const char* command;
  const char* buttonName;
  const char* caption;
  Outcome (*run)(SaveManager& save);
  const char* confirm = "";  // the inspector's question before a second press runs it
};

Outcome PrintInfo(SaveManager& save) {
  save.DebugPrintJsonInfo();
  return {"Printed the save file's path and content to the log: " + save.SaveFilePath()};
}

// Having no save is a valid answer, not a failure, so failed stays false in both cases.
Outcome ReportHasSave(SaveManager& save) {
  std::string line = std::string("HasSave: ") + (save.HasSave() ? "True" : "False");
  ombrix::Log::Info(line);
  return {line};
}

// The scene's components show the new record at once and drop what they kept of the old one: the
// player's copy of its health (the next hit would write it into the new record) and the buff's
// automatic attacks; the top card, the bars and the stage take the new game's values.
void ShowNewRecord(const SaveData& record) {
  if (auto* game = GameManager::Instance; game && game->playerAttack) {
    game->playerAttack->autoAttack = record.prayBuffRemainTime > 0;
    game->playerAttack->SyncHealthFromSave();
  }
  if (auto* ui = UIManager::instance) {
    ui->UpdateEnemyHp(static_cast<float>(record.enemyMaxHp), static_cast<float>(record.enemyHp));
    ui->UpdatePlayerHp();
    ui->UpdateExp();
  }
}

Outcome Delete(SaveManager& save) {
  save.DeleteSave();
  ShowNewRecord(save.saveData());
  return {"DeleteSave: file deleted; a new record is live in memory until the next save"};
}

constexpr SaveDebugControl kControls[] = {
    {"save-info", "InspectorSaveInfoButton", "Debug Print Json Path And Content", PrintInfo},
    {"has-save", "InspectorHasSaveButton", "HasSave", ReportHasSave},
    {"delete-save", "InspectorDeleteSaveButton", "DeleteSave", Delete,
     "DeleteSave deletes the save file and starts a new game: press DeleteSave again to confirm"},
};

Outcome Run(const SaveDebugControl& control) {
  SaveManager* save = SaveManager::Inst();
  // Setting failed is what lets automation report an error; the inspector button shows the line
  // either way.
  if (!save) return {std::string(control.command) + " needs the game's save: open the Game scene first", true};
  return control.run(*save);
}

}  // namespace

std::vector<tools::AdInspectorAction> SaveDebugActions() {
  std::vector<tools::AdInspectorAction> actions;
  for (const auto& control : kControls)
    actions.push_back({control.buttonName, control.caption, [&control] { return Run(control).line; }, control.confirm});
  return actions;
}

void RegisterSaveDebugCommands() {
  for (const auto& control : kControls)
    ombrix::AutomationTargets::SetDebugCommand(control.command, [&control]() -> ombrix::AutomationTargets::Result {
      // An empty Result means success, so a successful command's line is dropped here. The answer
      // of has-save still reaches the log because ReportHasSave writes it there itself.
      Outcome outcome = Run(control);
      if (outcome.failed) return outcome.line;
      return std::nullopt;
    });
}

}  // namespace dreamweave
