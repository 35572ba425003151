// Registration, loading with recovery, migration and atomic writes of the save file.
#include "game/managers/save_manager.h"

#include <algorithm>

#include "game/data/atomic_file.h"
#include "game/data/save_data_json.h"
#include "game/format/text_format.h"
#include "game/managers/config_manager.h"
#include "ombrix/core/application.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/wall_clock.h"

namespace dreamweave {
namespace fs = std::filesystem;
using ombrix::Log;

namespace {

// Why a file's text cannot be a save record; empty when it can, with the record in wrapper.
std::string Diagnose(const std::string& text, std::optional<SaveDataWrapper>& wrapper) {
  if (text.empty()) return "文件为空";
  if (std::all_of(text.begin(), text.end(), [](char c) { return c == '\0'; }))
    return "文件内容全是零字节，可能是写入时断电";
  std::string error;
  wrapper = ParseSaveData(text, &error);
  return wrapper ? std::string() : error;
}

std::string UtcStamp() {
  auto t = ombrix::ToUtcDateTime(ombrix::WallClock::UtcNow());
  return fmt::format("{:04}{:02}{:02}-{:02}{:02}{:02}", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

void RemoveQuietly(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

}  // namespace

void SaveManager::Awake() {
  RegisterMessage("DebugPrintJsonInfo", [this](const std::string&) { DebugPrintJsonInfo(); });
}

void SaveManager::Init() {
  if (inst_ && inst_ != this) {
    ombrix::Destroy(gameObject());
    return;
  }
  inst_ = this;
  ombrix::DontDestroyOnLoad(gameObject());
  InitSave();
}

void SaveManager::OnDestroy() {
  _syncedCopy.reset();  // writes what is still waiting
  if (inst_ == this) inst_ = nullptr;
}

void SaveManager::WaitForSyncedCopy() {
  if (_syncedCopy) _syncedCopy->Flush();
}

fs::path SaveManager::FilePath() const { return fs::path(ombrix::Application::persistentDataPath()) / _saveFileName; }
std::string SaveManager::SaveFilePath() const { return FilePath().string(); }
fs::path SaveManager::BackupPath() const {
  auto path = FilePath();
  path += ".bak";
  return path;
}

void SaveManager::InitSave() {
  // Left by a write that a crash cut short; the file they were meant to replace is intact.
  RemoveQuietly(TemporaryPathFor(FilePath()));
  RemoveQuietly(TemporaryPathFor(BackupPath()));
  if (HasSave()) {
    Load();
  } else if (!TryLoadBackup()) {
    CreateNewSave();
  }
  Log::Info("✅ JSON存档文件路径：" + SaveFilePath());
}

void SaveManager::Load() {
  auto text = ombrix::ReadFileText(FilePath());
  if (!text) {
    RecoverFrom("无法读取文件");
    return;
  }
  std::optional<SaveDataWrapper> wrapper;
  if (auto problem = Diagnose(*text, wrapper); !problem.empty()) {
    RecoverFrom(problem);
    return;
  }
  Log::Info("📥 读取存档成功，文件路径：" + SaveFilePath());
  Adopt(wrapper->data);
}

void SaveManager::Adopt(const SaveData& record) {
  _saveData = record;
  if (_saveData.saveVersion != 0) return;
  _saveData.musicVolume = 1;
  _saveData.saveVersion = 1;
  Log::Info("📌 旧存档迁移：音乐音量设为1，存档升级到v1");
  Save();
}

void SaveManager::RecoverFrom(const std::string& reason) {
  std::string error;
  if (auto kept = MoveAside(FilePath(), &error)) {
    Log::Error("❌ 存档文件无法使用（" + reason + "），已原样保留为：" + kept->string());
  } else {
    _pendingMoveAsideReason = reason;
    Log::Error("❌ 存档文件无法使用（" + reason + "），也无法移到一旁（" + error + "），本次运行不会覆盖它：" +
               SaveFilePath());
  }
  if (!TryLoadBackup()) {
    Log::Error("❌ 没有可用的存档备份，已创建新存档");
    CreateNewSave();
  }
}

bool SaveManager::TryLoadBackup() {
  const auto backup = BackupPath();
  std::error_code ec;
  if (!fs::exists(backup, ec)) return false;
  auto text = ombrix::ReadFileText(backup);
  std::optional<SaveDataWrapper> wrapper;
  std::string problem = text ? Diagnose(*text, wrapper) : "无法读取文件";
  if (!problem.empty()) {
    std::string error;
    auto kept = MoveAside(backup, &error);
    Log::Error("❌ 存档备份也无法使用（" + problem + "），" +
               (kept ? "已原样保留为：" + kept->string() : "也无法移到一旁（" + error + "）：" + backup.string()));
    return false;
  }
  Log::Warning("♻️ 已从最近一次同步的存档备份恢复：" + backup.string());
  Adopt(wrapper->data);
  return true;
}

std::optional<fs::path> SaveManager::MoveAside(const fs::path& path, std::string* error) const {
  const auto base = path.string() + ".corrupt-" + UtcStamp();
  std::error_code ec;
  for (int attempt = 1; attempt <= 100; ++attempt) {
    fs::path kept = attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
    if (fs::exists(kept, ec)) continue;
    fs::rename(path, kept, ec);
    if (!ec) return kept;
    *error = ec.message();
    return std::nullopt;
  }
  *error = "too many kept copies";
  return std::nullopt;
}

bool SaveManager::ClearPendingMoveAside() {
  if (_pendingMoveAsideReason.empty()) return true;
  if (HasSave()) {
    std::string error;
    auto kept = MoveAside(FilePath(), &error);
    if (!kept) return false;
    Log::Error("❌ 存档文件无法使用（" + _pendingMoveAsideReason + "），已原样保留为：" + kept->string());
  }
  _pendingMoveAsideReason.clear();
  return true;
}

void SaveManager::Save() {
  if (!ClearPendingMoveAside()) {
    Log::Error("❌ 存档保存失败：无法读取的旧存档仍在原处且移不走，为保留它本次不写入，文件路径：" + SaveFilePath());
    return;
  }
  std::string text = SerializeSaveData(SaveDataWrapper{_saveData});
  std::string error;
  if (!WriteFileAtomically(FilePath(), text, /*durable=*/false, &error)) {
    Log::Error("❌ 存档保存失败（" + error + "），原存档未改动，文件路径：" + SaveFilePath());
    return;
  }
  Log::Info("💾 存档保存成功，文件路径：" + SaveFilePath());
  if (!_syncedCopy) _syncedCopy = std::make_unique<SyncedCopyWriter>(BackupPath(), FilePath(), backupSyncInterval);
  _syncedCopy->SetInterval(backupSyncInterval);
  _syncedCopy->Submit(std::move(text));
}

bool SaveManager::HasSave() const {
  std::error_code ec;
  return fs::exists(FilePath(), ec);
}

void SaveManager::DeleteSave() {
  // The synced copy goes too, or a later recovery would bring the deleted progress back; a sync under
  // way finishes first so that it cannot put the copy back afterwards.
  if (_syncedCopy) _syncedCopy->Cancel();
  for (const auto& path : {FilePath(), BackupPath(), TemporaryPathFor(FilePath()), TemporaryPathFor(BackupPath())}) {
    std::error_code ec;
    fs::remove(path, ec);
    if (ec) Log::Error("❌ 删除存档文件失败（" + ec.message() + "）：" + path.string());
  }
  _pendingMoveAsideReason.clear();
  CreateNewSave();
  Log::Info("🗑️ 删除存档，路径：" + SaveFilePath());
}

void SaveManager::CreateNewSave() {
  SaveData record;
  record.attackValue = 25;
  record.healthValue = 10;
  record.dieCount = 0;
  record.lv = 1;
  record.maxExp = 100;
  record.enemyLevel = 1;
  record.musicVolume = 1;
  record.saveVersion = 1;
  record.exp = 0;
  record.maxHp = 10;
  auto* config = ConfigManager::Instance();
  auto stageOneHp = config ? config->FindStageHP(1) : std::nullopt;
  if (!stageOneHp) Log::Error("❌ 关卡表中没有第1关的血量，新存档的敌人血量记为0");
  record.enemyHp = stageOneHp.value_or(0);
  record.enemyMaxHp = record.enemyHp;
  record.hasUsedGiftCode = false;
  record.unlockItemList.clear();
  record.skillLevelList.clear();
  _saveData = std::move(record);
}

void SaveManager::DebugPrintJsonInfo() const {
  Log::Info("==== JSON存档DEBUG ====");
  Log::Info("文件完整路径: " + SaveFilePath());
  const bool exists = HasSave();
  Log::Info(FormatText("文件是否存在: {0}", exists));
  if (exists) Log::Info("存档原始JSON内容:\n" + ombrix::ReadFileText(FilePath()).value_or(""));
  Log::Info("========================");
}

}  // namespace dreamweave
