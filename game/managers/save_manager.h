// Owner of the live save record and of the save file "SaveData.json" in the app's data folder. The
// first instance registers and survives scene changes; later ones remove themselves. Save() serialises
// the record on the main thread and hands the text to the writer thread (the saves of one frame as one
// text, at the frame's end), which replaces the file atomically within a write interval (a burst of
// saves is one write of its newest state; a countdown's tick may wait a few seconds) and, at most every
// few seconds, syncs it and a last good copy ("SaveData.json.bak") to the storage device, so that a
// power loss costs at most that much progress. The newest state is written at a scene change, when the
// app goes to the background (Flush) and when the owner goes (quit, engine shutdown). A file that cannot be read,
// or that lacks keys the game reads or holds a value of the wrong kind, is kept aside (the newest few
// copies of each kind), never overwritten silently, and the player is told; unknown keys are ignored.
// Main thread only.
// Relies on ombrix Application, Engine, Log and WallClock.
#pragma once
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "game/data/save_data.h"
#include "game/data/save_data_json.h"
#include "game/data/save_file_writer.h"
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
  // Saves a change that only counted a timer down (the pray buff, every frame): the file may take up to
  // countdownWriteDelay for it, or less when another save follows. A process killed meanwhile gives the
  // player back at most that much buff time and loses no progress; the disk is spared ten writes a
  // second for hours.
  void SaveCountdown();
  // Whether the file exists, once the newest state was written.
  bool HasSave();
  void DeleteSave();
  void DebugPrintJsonInfo();

  // Saves made while a batch lives are written as one when it ends, so that the file never holds a
  // state between them (a change made of several saves, such as the dream weave).
  class [[nodiscard]] SaveBatch {
   public:
    explicit SaveBatch(SaveManager& owner) : owner_(&owner) { ++owner_->_batchDepth; }
    ~SaveBatch() { owner_->EndBatch(); }
    SaveBatch(const SaveBatch&) = delete;
    SaveBatch& operator=(const SaveBatch&) = delete;

   private:
    SaveManager* owner_;
  };
  SaveBatch BatchSaves() { return SaveBatch(*this); }

  // Seconds between writes of the file (the most play a killed process can lose).
  float writeInterval = 0.1f;
  // The most seconds a countdown's save may wait for the file.
  float countdownWriteDelay = 5.0f;
  // Seconds between the synced copies (the most progress a power loss can cost). Each copy syncs two
  // files and the folder: a few seconds keep that to a small share of what a fight writes.
  float backupSyncInterval = 5.0f;
  // Writes the newest state now, the open frame's saves included, and returns once the file holds it
  // (or the failure was logged): at a scene change, when the app goes to the background, and before
  // anything that must find the file current.
  void Flush();
  // The same, then syncs the copy now and waits for it (tests; the destructor does the same).
  void WaitForSyncedCopy();
  // While saves fail, what the player should be told in the current language (the first failure's
  // reason: a full disk, a folder that cannot be written); empty once a save succeeded again.
  std::string SavingProblem() const;
  // What the player should be told about the progress loaded at start (a file that could not be read,
  // or only in part) in the current language, once; empty when all went well.
  std::string TakePlayerNotice();

  // Puts a record's run back where a new game starts it (level, experience, health, attack, stage,
  // deaths); a new game and the dream weave both start a run from these values.
  static void ResetRunValues(SaveData& record);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:

  void CreateNewSave();
  // A new game's record; also the values of the keys a read file lacks.
  static SaveData NewGameRecord();
  // One file as read and checked: its bytes (none when it could not be read), the envelope (none when
  // it is no record, with the reason in problem) and the keys it lacked or did not know.
  struct ReadResult {
    std::optional<std::string> text;
    std::optional<SaveDataWrapper> wrapper;
    std::string problem;
    SaveDataKeyReport keys;
  };
  ReadResult ReadRecord(const std::filesystem::path& path) const;
  // Makes a read record the live one, keeping a copy of a file with damaged fields, and migrates a
  // version-0 record (which writes the file).
  void Adopt(const SaveData& record, const std::filesystem::path& from, const ReadResult& file);
  // A file whose fields the game reads were missing or of the wrong kind: a copy of it, and the player told.
  void KeepDamagedCopy(const std::filesystem::path& from, const ReadResult& file);
  // The main file could not be used: keep it aside, then continue from the synced copy or a new record.
  void RecoverFrom(const ReadResult& file);
  bool TryLoadBackup();
  // With no main file a copy beside it is left from a deleted save: kept aside, not brought back.
  void KeepOrphanedBackup();
  // "<name>.<tag>-<UTC time>", numbered on when taken; none when a hundred are. Each new copy removes
  // the oldest of its kind beyond a few.
  static std::optional<std::filesystem::path> StampedName(const std::filesystem::path& path, const char* tag);
  // Renames a file to its stamped name; the new path, or none with the reason.
  std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& path, const char* tag,
                                                 std::string* error) const;
  // Writes a file's bytes to its stamped name, leaving the file; the new path, or none with the reason.
  std::optional<std::filesystem::path> KeepCopy(const std::filesystem::path& path, const std::string& text,
                                                const char* tag, std::string* error) const;
  // A file kept from a failed move aside must not be overwritten: retried before each write.
  bool ClearPendingMoveAside();
  // A save, immediate or allowed to wait up to maxDelaySeconds (batched while a batch lives).
  void Request(float maxDelaySeconds);
  // Serialises the record and hands it to the writer, standing for that many calls of Save().
  void Write(int saves, float maxDelaySeconds);
  void EndBatch();
  void EndFrame();
  // Hands the open frame's saves to the writer now (before a wait for the file).
  void WriteFrameSaves();
  SaveFileWriter& Writer();
  bool FileExists() const;
  std::filesystem::path FilePath() const;
  std::filesystem::path BackupPath() const;

  static inline SaveManager* inst_ = nullptr;
  SaveData _saveData;
  std::string _saveFileName = "SaveData.json";
  std::string _pendingMoveAsideReason;  // non-empty while a file to keep could not be moved aside
  const char* _playerNotice = nullptr;  // a key of the language tables
  int _batchDepth = 0;
  int _batchedSaves = 0;
  float _batchedDelay = 0;  // the least any save of the batch allowed
  bool _inFrame = false;  // the frame's batch is open
  int _stages[3] = {-1, -1, -1};  // the engine callbacks: scene change, frame start, frame end
  int _backgroundListener = -1;  // writes the newest state when the app goes to the background
  float _appliedWriteInterval = -1, _appliedSyncInterval = -1;
  // The run of failed writes under way, shared with the writer thread's report.
  struct FailureStreak {
    mutable std::mutex mutex;
    int failures = 0;
    const char* problem = nullptr;  // for the player: a key of the language tables
  };
  std::shared_ptr<FailureStreak> _failures = std::make_shared<FailureStreak>();
  std::unique_ptr<SaveFileWriter> _writer;  // made by the first Save()
};

}  // namespace dreamweave
