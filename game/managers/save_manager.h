// Owner of the live save record and of the save file "SaveData.json" in the app's data folder. The
// first instance registers and survives scene changes; later ones remove themselves. Every Save()
// replaces the file atomically; at most once a second the file and a last good copy
// ("SaveData.json.bak") are also synced to the storage device, off the main thread, so that a power
// loss costs at most that much progress. A save file that cannot be read is moved aside, never overwritten. Main thread only.
// Relies on ombrix Application, Log and WallClock.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/data/save_data.h"
#include "game/data/synced_copy_writer.h"
#include "ombrix/core/component.h"

namespace dreamweave {

class SaveManager : public ombrix::Component {
 public:
  // The registered instance, or null.
  static SaveManager* Inst() { return inst_; }
  // The live record; other components change its fields and then call Save().
  SaveData& saveData() { return _saveData; }
  const SaveData& saveData() const { return _saveData; }

  // The file's full path: the data folder joined with the file name.
  std::string SaveFilePath() const;

  void Init();
  void InitSave();
  void Load();
  void Save();
  bool HasSave() const;
  void DeleteSave();
  void DebugPrintJsonInfo() const;

  // Seconds between the synced copies (the most progress a power loss can cost).
  float backupSyncInterval = 1.0f;
  // Syncs the copy of the last save now and waits for it (tests; the destructor does the same).
  void WaitForSyncedCopy();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:

  void CreateNewSave();
  // Makes a parsed record the live one and migrates a version-0 record (which writes the file).
  void Adopt(const SaveData& record);
  // The main file could not be used: move it aside, then continue from the synced copy or a new record.
  void RecoverFrom(const std::string& reason);
  bool TryLoadBackup();
  // Renames a file that cannot be read to "<name>.corrupt-<UTC time>"; the new path, or none.
  std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, std::string* error) const;
  // A file kept from a failed move aside must not be overwritten: retried before each write.
  bool ClearPendingMoveAside();
  std::filesystem::path FilePath() const;
  std::filesystem::path BackupPath() const;

  static inline SaveManager* inst_ = nullptr;
  SaveData _saveData;
  std::string _saveFileName = "SaveData.json";
  std::string _pendingMoveAsideReason;  // non-empty while an unreadable file could not be moved aside
  std::unique_ptr<SyncedCopyWriter> _syncedCopy;  // made by the first Save()
};

}  // namespace dreamweave
