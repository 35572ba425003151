// Registration, loading with recovery, migration and atomic writes of the save file.
#include "game/managers/save_manager.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/atomic_file.h"
#include "game/data/save_data_json.h"
#include "game/format/text_format.h"
#include "game/managers/config_manager.h"
#include "ombrix/core/application.h"
#include "ombrix/core/engine.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/json_safe.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/string_table.h"
#include "ombrix/core/wall_clock.h"
#include "ombrix/core/log_quote.h"

namespace dreamweave {
namespace fs = std::filesystem;
using ombrix::Log;

namespace {

// Why a file's text cannot be a save record; empty when it can, with the record in wrapper.
std::string Diagnose(const std::string& text, std::optional<SaveDataWrapper>& wrapper, SaveDataKeyReport* keys,
                     const SaveData& absent) {
  if (text.empty()) return "文件为空";
  if (std::all_of(text.begin(), text.end(), [](char c) { return c == '\0'; }))
    return "文件内容全是零字节，可能是写入时断电";
  std::string error;
  wrapper = ParseSaveData(text, &error, keys, absent);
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

// Keys as the log shows them: quoted and escaped (they come from the file), a few at most.
std::string QuotedKeys(const std::vector<std::string>& keys) {
  constexpr std::size_t kShown = 8, kKeyBytes = 40;
  std::string out;
  for (std::size_t i = 0; i < keys.size() && i < kShown; ++i) {
    if (i) out += "、";
    out += nlohmann::json(keys[i].substr(0, kKeyBytes)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  if (keys.size() > kShown) out += fmt::format("等{}个", keys.size());
  return out;
}

std::string DescribeKeys(const SaveDataKeyReport& keys) {
  std::string out;
  auto add = [&out](const std::vector<std::string>& list, const char* what) {
    if (!list.empty()) out += (out.empty() ? "" : "，") + std::string(what) + QuotedKeys(list);
  };
  add(keys.missing, "缺少字段 ");
  add(keys.mistyped, "字段类型错误 ");
  add(keys.unknown, "含有未知字段 ");
  return out;
}

// Keys that nothing reads (stored only): a file without them loses nothing.
bool IsStoredOnly(const std::string& key) {
  return key == "maxExp" || key == "unlockItemList" || key == "skillLevelList";
}

// How many copies of one kind ("corrupt", "incomplete", ...) of one file are kept aside: the newest,
// enough to go back a few starts, never a folder that fills up with one per start.
constexpr std::size_t kKeptCopiesPerKind = 5;

// The order of a kept copy's name after "<name>.<tag>-": its UTC time, then its number; none for a
// name of another shape, which is not ours to remove.
std::optional<std::pair<std::string, int>> KeptCopyOrder(const std::string& rest) {
  constexpr std::size_t kStampSize = 15;  // YYYYMMDD-HHMMSS
  if (rest.size() < kStampSize || rest[8] != '-') return std::nullopt;
  for (std::size_t i = 0; i < kStampSize; ++i)
    if (i != 8 && (rest[i] < '0' || rest[i] > '9')) return std::nullopt;
  if (rest.size() == kStampSize) return std::pair(rest, 1);
  const std::string number = rest.substr(kStampSize + 1);
  if (rest[kStampSize] != '-' || number.empty() || number.size() > 3 ||
      !std::all_of(number.begin(), number.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  return std::pair(rest.substr(0, kStampSize), std::stoi(number));
}

// Removes the oldest copies of one kind beyond the bound; the one just kept stays whatever its time
// says (a clock set back gives it an older name than the others).
void PruneKeptCopies(const fs::path& path, const char* tag, const fs::path& justKept) {
  const std::string prefix = path.filename().string() + "." + tag + "-";
  std::vector<std::pair<std::pair<std::string, int>, fs::path>> others;
  std::error_code ec;
  for (fs::directory_iterator it(path.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0 || it->path().filename() == justKept.filename()) continue;
    if (auto order = KeptCopyOrder(name.substr(prefix.size()))) others.emplace_back(*order, it->path());
  }
  if (others.size() < kKeptCopiesPerKind) return;
  std::sort(others.begin(), others.end());
  for (std::size_t i = 0; i + kKeptCopiesPerKind - 1 < others.size(); ++i) {
    fs::remove(others[i].second, ec);
    if (ec) Log::Warning("⚠️ 无法删除旧的存档副本（" + ec.message() + "）：" + others[i].second.string());
  }
}

void LogEach(int saves, ombrix::LogLevel level, const std::string& line) {
  for (int i = 0; i < saves; ++i) Log::Write(level, line);
}

// The debugging print quotes the file: a real save is well under this, a crafted one is cut.
constexpr std::size_t kDebugPrintMaxBytes = 4096;
// What the player is told, as keys of the language tables: the text is looked up when shown, in the
// language of that moment.
constexpr const char* kNoticeRecovered = "save.notice_recovered";
constexpr const char* kNoticeNewGame = "save.notice_new_game";
constexpr const char* kNoticePartial = "save.notice_partial";

const char* ProblemForPlayer(const std::string& error) {
  switch (ClassifyFileFailure(error)) {
    case FileFailure::DiskFull: return "save.disk_full";
    case FileFailure::NotWritable: return "save.not_writable";
    case FileFailure::Other: break;
  }
  return "save.write_failed";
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
  if (auto* engine = ombrix::Engine::Current()) {
    // What the leaving scene saved reaches the file before the next scene starts.
    _stages[0] = engine->AddStage(ombrix::LoopStage::SceneUnloaded, [this] { Flush(); });
    // A frame's saves are one text, handed over once its scripts have run: a hit saves the health and
    // then the hit, and two writes a hit were most of what a fight wrote.
    _stages[1] = engine->AddStage(ombrix::LoopStage::Input, [this] {
      ++_batchDepth;
      _inFrame = true;
    });
    _stages[2] = engine->AddStage(ombrix::LoopStage::Layout, [this] { EndFrame(); });
  }
  // A phone may end an app in the background without a word: what waits is written as it goes there.
  _backgroundListener = ombrix::Application::AddBackgroundListener([this](bool background) {
    if (background) Flush();
  });
  InitSave();
}

void SaveManager::OnDestroy() {
  if (auto* engine = ombrix::Engine::Current())
    for (int& stage : _stages) engine->RemoveStage(std::exchange(stage, -1));
  ombrix::Application::RemoveBackgroundListener(_backgroundListener);
  EndFrame();
  _writer.reset();  // writes what is still waiting
  if (inst_ == this) inst_ = nullptr;
}

void SaveManager::EndFrame() {
  if (std::exchange(_inFrame, false)) EndBatch();
}

void SaveManager::WriteFrameSaves() {
  // Only the frame's own batch: a batch of the game's still lives and must stay whole.
  if (_inFrame && _batchDepth == 1 && _batchedSaves > 0) Write(std::exchange(_batchedSaves, 0), _batchedDelay);
}

void SaveManager::Flush() {
  WriteFrameSaves();
  if (_writer) _writer->WaitUntilWritten();
}

void SaveManager::WaitForSyncedCopy() {
  WriteFrameSaves();
  if (_writer) _writer->WaitUntilSynced();
}

std::string SaveManager::TakePlayerNotice() {
  const char* notice = std::exchange(_playerNotice, nullptr);
  return notice ? ombrix::StringTable::Get(notice) : std::string();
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
  if (FileExists()) {
    Load();
  } else {
    KeepOrphanedBackup();
    CreateNewSave();
  }
  Log::Info("✅ JSON存档文件路径：" + SaveFilePath());
}

SaveManager::ReadResult SaveManager::ReadRecord(const fs::path& path) const {
  ReadResult result;
  std::string error;
  result.text = ombrix::ReadFileText(path, kSaveFileMaxBytes, &error);
  if (!result.text) {
    result.problem = "无法读取文件：" + error;
    return result;
  }
  // A key the file lacks takes its new-game value: a level 0 would never level up again. Only the
  // version stays at 0 without its key, which marks a file written before the field existed.
  SaveData absent = NewGameRecord();
  absent.saveVersion = 0;
  result.problem = Diagnose(*result.text, result.wrapper, &result.keys, absent);
  return result;
}

void SaveManager::Load() {
  ReadResult file = ReadRecord(FilePath());
  if (!file.wrapper) {
    RecoverFrom(file);
    return;
  }
  Log::Info("📥 读取存档成功，文件路径：" + SaveFilePath());
  Adopt(file.wrapper->data, FilePath(), file);
}

void SaveManager::Adopt(const SaveData& record, const fs::path& from, const ReadResult& file) {
  _saveData = record;
  // A version of the wrong kind takes the new game's (the current one) like any other field: only a
  // missing version marks a file written before the field existed.
  const auto& mistyped = file.keys.mistyped;
  if (std::find(mistyped.begin(), mistyped.end(), "saveVersion") != mistyped.end()) _saveData.saveVersion = 1;
  KeepDamagedCopy(from, file);
  if (_saveData.saveVersion != 0) return;
  _saveData.musicVolume = 1;
  _saveData.saveVersion = 1;
  Log::Info("📌 旧存档迁移：音乐音量设为1，存档升级到v1");
  Save();
}

void SaveManager::KeepDamagedCopy(const fs::path& from, const ReadResult& file) {
  // A value of the wrong kind, or a key read by the game that a current-version file lacks, is damage
  // (a flipped byte), and the next save would write the new-game value over it: the file is copied
  // aside once and the player told. Keys this version does not know (a newer version's) are ignored, as
  // are missing keys that nothing reads; files written before the version field existed may lack keys.
  // Unknown keys are only named beside damage, where they may be its cause.
  SaveDataKeyReport damage = file.keys;
  std::erase_if(damage.missing, IsStoredOnly);
  if (_saveData.saveVersion == 0) damage.missing.clear();
  if (damage.missing.empty() && damage.mistyped.empty()) return;
  const std::string keys = DescribeKeys(damage);
  constexpr const char* kTaken = "：缺少或类型错误的字段取新游戏的初始值";
  std::string error;
  if (auto kept = KeepCopy(from, *file.text, "incomplete", &error)) {
    Log::Warning("⚠️ 存档" + keys + kTaken + "，原文件已原样保留为：" + kept->string());
  } else {
    _pendingMoveAsideReason = keys;
    Log::Warning("⚠️ 存档" + keys + kTaken + "；原文件无法另存（" + error + "），在移到一旁之前不会覆盖它：" +
                 from.string());
  }
  _playerNotice = kNoticePartial;
}

void SaveManager::RecoverFrom(const ReadResult& file) {
  // A copy of the bytes leaves the file in place until a save replaces it, so that a crash meanwhile
  // recovers again instead of finding the file gone. What cannot be read (a device, a pipe, a file over
  // the cap) is renamed aside instead, and the recovered state written at once.
  std::string error;
  const bool copied = file.text.has_value();
  auto kept = copied ? KeepCopy(FilePath(), *file.text, "corrupt", &error) : MoveAside(FilePath(), "corrupt", &error);
  if (kept) {
    Log::Error("❌ 存档文件无法使用（" + file.problem + "），已原样保留为：" + kept->string());
  } else {
    _pendingMoveAsideReason = file.problem;
    Log::Error("❌ 存档文件无法使用（" + file.problem + "），也无法移到一旁（" + error + "），本次运行不会覆盖它：" +
               SaveFilePath());
  }
  if (TryLoadBackup()) {
    _playerNotice = kNoticeRecovered;
    if (kept && !copied) {
      Save();
      Flush();
    }
  } else {
    Log::Error("❌ 没有可用的存档备份，已创建新存档");
    CreateNewSave();
    _playerNotice = kNoticeNewGame;
  }
}

bool SaveManager::TryLoadBackup() {
  const auto backup = BackupPath();
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(backup, ec))) return false;
  ReadResult copy = ReadRecord(backup);
  if (!copy.wrapper) {
    std::string error;
    auto kept = MoveAside(backup, "corrupt", &error);
    Log::Error("❌ 存档备份也无法使用（" + copy.problem + "），" +
               (kept ? "已原样保留为：" + kept->string() : "也无法移到一旁（" + error + "）：" + backup.string()));
    return false;
  }
  Log::Warning("♻️ 已从最近一次同步的存档备份恢复：" + backup.string());
  Adopt(copy.wrapper->data, backup, copy);
  return true;
}

void SaveManager::KeepOrphanedBackup() {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(BackupPath(), ec))) return;
  std::string error;
  if (auto kept = MoveAside(BackupPath(), "orphaned", &error))
    Log::Warning("📦 存档文件不存在，按新存档开始；旁边留下的存档备份已另存为：" + kept->string());
  else
    Log::Error("❌ 存档文件不存在，旁边留下的存档备份无法另存（" + error + "）：" + BackupPath().string());
}

std::optional<fs::path> SaveManager::StampedName(const fs::path& path, const char* tag) {
  const auto base = path.string() + "." + tag + "-" + UtcStamp();
  std::error_code ec;
  for (int attempt = 1; attempt <= 100; ++attempt) {
    fs::path name = attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
    if (!fs::exists(fs::symlink_status(name, ec))) return name;
  }
  return std::nullopt;
}

std::optional<fs::path> SaveManager::MoveAside(const fs::path& path, const char* tag, std::string* error) const {
  const auto kept = StampedName(path, tag);
  if (!kept) *error = "too many kept copies";
  if (!kept || !MoveFile(path, *kept, error)) return std::nullopt;
  PruneKeptCopies(path, tag, *kept);
  return kept;
}

std::optional<fs::path> SaveManager::KeepCopy(const fs::path& path, const std::string& text, const char* tag,
                                              std::string* error) const {
  const auto kept = StampedName(path, tag);
  if (!kept) {
    *error = "too many kept copies";
    return std::nullopt;
  }
  if (!WriteFileAtomically(*kept, text, /*durable=*/false, error)) return std::nullopt;
  PruneKeptCopies(path, tag, *kept);
  return kept;
}

bool SaveManager::ClearPendingMoveAside() {
  if (_pendingMoveAsideReason.empty()) return true;
  if (FileExists()) {
    std::string error;
    auto kept = MoveAside(FilePath(), "corrupt", &error);
    if (!kept) return false;
    Log::Error("❌ 存档文件无法使用（" + _pendingMoveAsideReason + "），已原样保留为：" + kept->string());
  }
  _pendingMoveAsideReason.clear();
  return true;
}

void SaveManager::Save() { Request(0); }

void SaveManager::SaveCountdown() { Request(countdownWriteDelay); }

void SaveManager::Request(float maxDelaySeconds) {
  if (_batchDepth == 0) return Write(1, maxDelaySeconds);
  _batchedDelay = _batchedSaves == 0 ? maxDelaySeconds : std::min(_batchedDelay, maxDelaySeconds);
  ++_batchedSaves;
}

void SaveManager::EndBatch() {
  if (--_batchDepth > 0 || _batchedSaves == 0) return;
  Write(std::exchange(_batchedSaves, 0), _batchedDelay);
}

void SaveManager::Write(int saves, float maxDelaySeconds) {
  if (!ClearPendingMoveAside()) {
    LogEach(saves, ombrix::LogLevel::Error,
            "❌ 存档保存失败：无法读取的旧存档仍在原处且移不走，为保留它本次不写入，文件路径：" + SaveFilePath());
    return;
  }
  std::string text = SerializeSaveData(SaveDataWrapper{_saveData});
  // The next start would refuse a larger file and lose it with every state after it.
  if (text.size() > kSaveFileMaxBytes) {
    LogEach(saves, ombrix::LogLevel::Error,
            fmt::format("❌ 存档保存失败（存档有{}字节，超过读取上限{}字节），原存档未改动，文件路径：{}", text.size(),
                        kSaveFileMaxBytes, SaveFilePath()));
    return;
  }
  Writer().Submit(std::move(text), saves, maxDelaySeconds);
}

std::string SaveManager::SavingProblem() const {
  const char* problem = nullptr;
  {
    std::lock_guard lock(_failures->mutex);
    problem = _failures->problem;
  }
  return problem ? ombrix::StringTable::Get(problem) : std::string();
}

SaveFileWriter& SaveManager::Writer() {
  if (!_writer) {
    _writer = std::make_unique<SaveFileWriter>(
        FilePath(), BackupPath(), [path = SaveFilePath(), streak = _failures](const std::string* error, int saves) {
          std::lock_guard lock(streak->mutex);
          if (error) {
            LogEach(saves, ombrix::LogLevel::Error, "❌ 存档保存失败（" + *error + "），原存档未改动，文件路径：" + path);
            if (streak->failures++ == 0) streak->problem = ProblemForPlayer(*error);
            return;
          }
          if (streak->failures > 0)
            Log::Info(fmt::format("✅ 存档恢复保存（此前连续失败{}次），文件路径：{}", streak->failures, path));
          streak->failures = 0;
          streak->problem = nullptr;
          LogEach(saves, ombrix::LogLevel::Info, "💾 存档保存成功，文件路径：" + path);
        });
  }
  if (writeInterval != _appliedWriteInterval || backupSyncInterval != _appliedSyncInterval) {
    _appliedWriteInterval = writeInterval;
    _appliedSyncInterval = backupSyncInterval;
    _writer->SetIntervals(writeInterval, backupSyncInterval);
  }
  return *_writer;
}

bool SaveManager::FileExists() const {
  std::error_code ec;
  return fs::exists(fs::symlink_status(FilePath(), ec));
}

bool SaveManager::HasSave() {
  Flush();
  return FileExists();
}

void SaveManager::DeleteSave() {
  // The synced copy goes too, or a later start would find it; a write under way finishes first so that
  // it cannot put a file back afterwards.
  _batchedSaves = 0;
  if (_writer) _writer->Cancel();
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
  _saveData = NewGameRecord();
  if (_saveData.enemyHp == 0) Log::Error("❌ 关卡表中没有第1关的血量，新存档的敌人血量记为0");
}

void SaveManager::ResetRunValues(SaveData& record) {
  record.dieCount = 0;
  record.lv = 1;
  record.exp = 0;
  record.maxHp = 10;
  record.attackValue = 25;
  record.healthValue = 10;
  record.enemyLevel = 1;
}

SaveData SaveManager::NewGameRecord() {
  SaveData record;
  ResetRunValues(record);
  record.maxExp = 100;
  record.musicVolume = 1;
  record.saveVersion = 1;
  auto* config = ConfigManager::Instance();
  auto stageOneHp = config ? config->FindStageHP(1) : std::nullopt;
  record.enemyHp = stageOneHp.value_or(0);
  record.enemyMaxHp = record.enemyHp;
  record.hasUsedGiftCode = false;
  record.unlockItemList.clear();
  record.skillLevelList.clear();
  return record;
}

void SaveManager::DebugPrintJsonInfo() {
  Log::Info("==== JSON存档DEBUG ====");
  Log::Info("文件完整路径: " + SaveFilePath());
  const bool exists = HasSave();  // after the newest state was written
  Log::Info(FormatText("文件是否存在: {0}", exists));
  if (exists) Log::Info("存档原始JSON内容:\n" + ombrix::QuoteForLog(ombrix::ReadFileText(FilePath(), kSaveFileMaxBytes).value_or(""), kDebugPrintMaxBytes));
  Log::Info("========================");
}

}  // namespace dreamweave
