// The save manager: registration, first run, migration, exact log lines, atomic replacement, recovery
// from files that cannot be read or only in part, the bound on kept copies, failed writes. Process kills
// in the middle of saving: save_crash_test.
#include "game/managers/save_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <functional>
#include <limits>
#include <thread>

#include "game/data/atomic_file.h"
#include "game/data/save_data_json.h"
#include "ombrix/core/application.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/core/string_table.h"
#include "game_test_support.h"

namespace dreamweave::testing {
namespace {
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The record CreateNewSave makes with the shipped tables (stage 1 has 100 health).
SaveData NewRecord() {
  SaveData r;
  r.attackValue = 25;
  r.healthValue = 10;
  r.lv = 1;
  r.enemyLevel = 1;
  r.enemyHp = 100;
  r.enemyMaxHp = 100;
  r.saveVersion = 1;
  return r;
}

// A played record, as a file holds it.
SaveData Played(std::int64_t coins) {
  SaveData r = NewRecord();
  r.lv = 12;
  r.exp = 77;
  r.enemyLevel = 13;
  r.dreamCoin = coins;
  return r;
}

std::string FileOf(const SaveData& record) { return SerializeSaveData({record}); }

class SaveManagerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    MakeConfig();
    TakeLog();
  }
  std::string Path() const { return SavePath().string(); }
  // A new start of the app on an empty data folder; the app first, so that nothing of the last round is
  // still being written.
  void RestartOnEmptyFolder() {
    Restart();
    for (const auto& name : FileNames(data.path())) fs::remove(data.path() / name);
  }
  // The files a corrupt save leaves: the kept copy's name, or "" when there is none.
  std::string KeptCopy() const {
    for (const auto& name : FileNames(data.path()))
      if (name.rfind("SaveData.json.corrupt-", 0) == 0) return name;
    return "";
  }
};

TEST_F(SaveManagerTest, FirstRunMakesTheNewRecordAndWritesNothingUntilSave) {
  auto* save = MakeSaveManager();
  EXPECT_EQ(SaveManager::Inst(), save);
  EXPECT_EQ(save->saveData(), NewRecord());
  EXPECT_FALSE(save->HasSave());
  EXPECT_THAT(TakeLog(), ElementsAre("✅ JSON存档文件路径：" + Path()));

  save->Save();
  EXPECT_THAT(TakeLog(), ElementsAre("💾 存档保存成功，文件路径：" + Path()));
  EXPECT_EQ(ReadText(SavePath()), FileOf(NewRecord()));
  save->WaitForSyncedCopy();
  EXPECT_EQ(ReadText(BackupPath()), FileOf(NewRecord()));
  EXPECT_THAT(FileNames(data.path()), ElementsAre("SaveData.json", "SaveData.json.bak"));
}

TEST_F(SaveManagerTest, VersionZeroOrMissingIsMigratedAndWrittenAtOnce) {
  for (const char* file : {R"({"data":{"lv":4,"musicVolume":0.25,"saveVersion":0}})", R"({"data":{"lv":4,"musicVolume":0.25}})"}) {
    SCOPED_TRACE(file);
    WriteText(SavePath(), file);
    Restart();
    MakeConfig();
    TakeLog();
    auto* save = MakeSaveManager();
    EXPECT_EQ(save->saveData().musicVolume, 1.0f);
    EXPECT_EQ(save->saveData().saveVersion, 1);
    EXPECT_EQ(save->saveData().lv, 4);
    EXPECT_EQ(save->saveData().maxHp, 10);  // absent: constructor value
    int saved = 0;
    EXPECT_THAT(TakeLogApartFromSaves(&saved), ElementsAre("📥 读取存档成功，文件路径：" + Path(),
                                                           "📌 旧存档迁移：音乐音量设为1，存档升级到v1",
                                                           "✅ JSON存档文件路径：" + Path()));
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(ReadText(SavePath()), FileOf(save->saveData()));
  }
}

TEST_F(SaveManagerTest, VersionOneLoadWritesNothingAndKeepsSixtyFourBitExtremes) {
  SaveData record = Played(std::numeric_limits<std::int64_t>::max());
  record.lastOfflineTimeStamp = std::numeric_limits<std::int64_t>::min();
  record.musicVolume = 0.25f;
  const std::string file = FileOf(record);
  WriteText(SavePath(), file);
  const auto written = fs::last_write_time(SavePath());

  auto* save = MakeSaveManager();
  EXPECT_EQ(save->saveData(), record);
  EXPECT_THAT(TakeLog(), ElementsAre("📥 读取存档成功，文件路径：" + Path(), "✅ JSON存档文件路径：" + Path()));
  EXPECT_EQ(fs::last_write_time(SavePath()), written);
  EXPECT_FALSE(fs::exists(BackupPath()));

  save->Save();
  save->Flush();
  EXPECT_EQ(ReadText(SavePath()), file);
  EXPECT_THAT(file, HasSubstr(R"("dreamCoin":9223372036854775807)"));
  EXPECT_THAT(file, HasSubstr(R"("lastOfflineTimeStamp":-9223372036854775808)"));
}

TEST_F(SaveManagerTest, FirstInstanceStaysAndSurvivesSceneLoadsNewcomerRemovesItself) {
  auto* first = MakeSaveManager();
  first->saveData().dreamCoin = 5;
  TakeLog();
  auto* second = MakeSaveManager();
  EXPECT_EQ(SaveManager::Inst(), first);
  EXPECT_EQ(first->saveData().dreamCoin, 5);
  EXPECT_TRUE(sink->Messages().empty());  // the newcomer does nothing else
  EXPECT_TRUE(first->gameObject()->survivesSceneLoad());
  EXPECT_TRUE(second->gameObject()->isDestroyRequested());
  engine->Step();
  EXPECT_EQ(ombrix::GameObject::Find("SaveManager"), first->gameObject());
}

TEST_F(SaveManagerTest, DeleteSaveRemovesFileAndSyncedCopyAndStartsANewRecordInMemory) {
  WriteText(SavePath(), FileOf(Played(9)));
  auto* save = MakeSaveManager();
  save->Save();
  save->WaitForSyncedCopy();
  ASSERT_TRUE(fs::exists(BackupPath()));
  TakeLog();
  save->Save();  // a write or a sync may be under way or waiting: deleting must not let it bring a file back
  save->DeleteSave();
  EXPECT_FALSE(save->HasSave());
  EXPECT_EQ(save->saveData(), NewRecord());
  int saved = 0;
  EXPECT_THAT(TakeLogApartFromSaves(&saved), ElementsAre("🗑️ 删除存档，路径：" + Path()));
  EXPECT_TRUE(FileNames(data.path()).empty());
  save->WaitForSyncedCopy();
  EXPECT_TRUE(FileNames(data.path()).empty());
  save->Save();
  EXPECT_TRUE(save->HasSave());
}

TEST_F(SaveManagerTest, DebugPrintShowsPathExistenceAndRawText) {
  auto* save = MakeSaveManager();
  TakeLog();
  save->DebugPrintJsonInfo();
  EXPECT_THAT(TakeLog(), ElementsAre("==== JSON存档DEBUG ====", "文件完整路径: " + Path(), "文件是否存在: False",
                                     "========================"));
  save->Save();
  save->Flush();
  TakeLog();
  ombrix::Engine::SendMessage("SaveManager", "DebugPrintJsonInfo", "");
  engine->Step();
  EXPECT_THAT(TakeLog(), ElementsAre("==== JSON存档DEBUG ====", "文件完整路径: " + Path(), "文件是否存在: True",
                                     "存档原始JSON内容:\n" + FileOf(NewRecord()), "========================"));
}

TEST_F(SaveManagerTest, SaveReplacesTheFileByRenameAndLeavesNoTemporary) {
  WriteText(SavePath(), FileOf(Played(1)));
  auto* save = MakeSaveManager();
  // A second name for the old file: writing in place would change what it shows, a rename does not.
  fs::create_hard_link(SavePath(), data.path() / "old-link");
  save->saveData().dreamCoin = 2;
  save->Save();
  save->Flush();
  EXPECT_EQ(ReadText(data.path() / "old-link"), FileOf(Played(1)));
  EXPECT_EQ(ReadText(SavePath()), FileOf(Played(2)));
  EXPECT_FALSE(fs::exists(data.path() / "SaveData.json.tmp"));
}

TEST_F(SaveManagerTest, SyncedCopyFollowsAtMostOncePerIntervalWithTheNewestText) {
  auto* save = MakeSaveManager();
  save->backupSyncInterval = 3600;
  save->Save();  // the first save is synced at once
  save->WaitForSyncedCopy();
  for (int coins = 1; coins <= 3; ++coins) {
    save->saveData().dreamCoin = coins;
    save->Save();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(ReadText(BackupPath()), FileOf(NewRecord()));  // within the interval: not yet
  save->backupSyncInterval = 0.01f;
  save->saveData().dreamCoin = 4;
  save->Save();
  save->WaitForSyncedCopy();
  SaveData expected = NewRecord();
  expected.dreamCoin = 4;
  EXPECT_EQ(ReadText(BackupPath()), FileOf(expected));
  EXPECT_FALSE(fs::exists(data.path() / "SaveData.json.bak.tmp"));
}

TEST_F(SaveManagerTest, SyncedCopyWaitingAtShutdownIsWritten) {
  auto* save = MakeSaveManager();
  save->backupSyncInterval = 3600;
  save->Save();
  save->saveData().dreamCoin = 9;
  save->Save();
  Restart();  // the scene's objects go, the app quits
  SaveData expected = NewRecord();
  expected.dreamCoin = 9;
  EXPECT_EQ(ReadText(BackupPath()), FileOf(expected));
}

// Files that exist but cannot be a record: never overwritten, kept aside, and the game goes on from
// the synced copy when there is one, else from a new record.
struct CorruptCase {
  const char* name;
  std::string bytes;
  const char* reason;
};

std::vector<CorruptCase> CorruptCases() {
  return {
      {"empty", "", "文件为空"},
      {"zero-filled", std::string(300, '\0'), "全是零字节"},
      {"garbage", "\x89PNG\r\n garbage", "不是有效的JSON"},
      {"not an object", "42", "顶层不是JSON对象"},
      {"no data", "{}", "缺少\"data\"对象"},
      {"empty record", R"({"data":{}})", "没有任何存档字段"},
      {"no key of the record", R"({"data":{"lw":12}})", "没有任何存档字段"},
      {"wrong type", R"({"data":{"lv":"12"}})", "\"lv\""},
      {"out of range", R"({"data":{"dieCount":2147483648}})", "\"dieCount\""},
      {"cut short", FileOf(Played(3)).substr(0, 40), "不是有效的JSON"},
  };
}

TEST_F(SaveManagerTest, UnusableFileIsKeptAsideAndTheSyncedCopyIsUsed) {
  for (const auto& c : CorruptCases()) {
    SCOPED_TRACE(c.name);
    RestartOnEmptyFolder();
    WriteText(SavePath(), c.bytes);
    WriteText(BackupPath(), FileOf(Played(7)));
    MakeConfig();
    TakeLog();
    auto* save = MakeSaveManager();
    EXPECT_EQ(save->saveData(), Played(7));
    const std::string kept = KeptCopy();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(ReadText(data.path() / kept), c.bytes);
    auto log = TakeLog();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_THAT(log[0], StartsWith("❌ 存档文件无法使用（"));
    EXPECT_THAT(log[0], HasSubstr(c.reason));
    EXPECT_THAT(log[0], HasSubstr("已原样保留为：" + (data.path() / kept).string()));
    EXPECT_EQ(log[1], "♻️ 已从最近一次同步的存档备份恢复：" + BackupPath().string());
    EXPECT_EQ(log[2], "✅ JSON存档文件路径：" + Path());
    EXPECT_EQ(save->TakePlayerNotice(), "存档无法读取，已从最近的备份恢复进度");
    EXPECT_EQ(save->TakePlayerNotice(), "");  // told once
    save->Save();
    save->Flush();
    EXPECT_EQ(ReadText(data.path() / kept), c.bytes);  // the save went to a new file
    EXPECT_EQ(ReadText(SavePath()), FileOf(Played(7)));
  }
}

// The notice is kept as what it means and worded when taken: a language chosen after the load (the
// settings of the game scene) is the one the player reads.
TEST_F(SaveManagerTest, TheLoadNoticeIsWordedInTheLanguageOfTheMomentItIsTaken) {
  WriteText(SavePath(), "{\"data\":");
  MakeConfig();
  auto* save = MakeSaveManager();
  ASSERT_TRUE(ombrix::StringTable::SetLanguage("en"));
  EXPECT_EQ(save->TakePlayerNotice(), "Save couldn't be read; a new game was started (old file kept)");
  EXPECT_EQ(save->TakePlayerNotice(), "");
  // The log keeps its words.
  EXPECT_THAT(sink->Messages(ombrix::LogLevel::Error), ::testing::Contains("❌ 没有可用的存档备份，已创建新存档"));
  ombrix::StringTable::Reset();
}

TEST_F(SaveManagerTest, UnusableFileWithoutSyncedCopyStartsANewRecordAndSaysSo) {
  for (const auto& c : CorruptCases()) {
    SCOPED_TRACE(c.name);
    RestartOnEmptyFolder();
    WriteText(SavePath(), c.bytes);
    MakeConfig();
    TakeLog();
    auto* save = MakeSaveManager();
    EXPECT_EQ(save->saveData(), NewRecord());
    EXPECT_EQ(ReadText(data.path() / KeptCopy()), c.bytes);
    auto errors = sink->Messages(ombrix::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], HasSubstr(c.reason));
    EXPECT_EQ(errors[1], "❌ 没有可用的存档备份，已创建新存档");
    EXPECT_EQ(save->TakePlayerNotice(), "存档无法读取，已开始新游戏（原文件已保留）");
  }
}

TEST_F(SaveManagerTest, FileCutShortAtAnyByteNeverResetsAPlayerWithASyncedCopy) {
  const std::string whole = FileOf(Played(5));
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    RestartOnEmptyFolder();
    WriteText(SavePath(), whole.substr(0, length));
    WriteText(BackupPath(), FileOf(Played(4)));
    MakeConfig();
    auto* save = MakeSaveManager();
    ASSERT_EQ(save->saveData(), Played(4));
    ASSERT_EQ(ReadText(data.path() / KeptCopy()), whole.substr(0, length));
  }
}

TEST_F(SaveManagerTest, BrokenSyncedCopyIsKeptAsideTooAndANewRecordStarts) {
  WriteText(SavePath(), "");
  WriteText(BackupPath(), "{\"data\":");
  auto* save = MakeSaveManager();
  EXPECT_EQ(save->saveData(), NewRecord());
  auto errors = sink->Messages(ombrix::LogLevel::Error);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_THAT(errors[1], StartsWith("❌ 存档备份也无法使用（不是有效的JSON"));
  EXPECT_THAT(FileNames(data.path()), ::testing::Contains(::testing::StartsWith("SaveData.json.bak.corrupt-")));
}

// What is no regular file, or is larger than any save, is renamed aside before a byte is read: a pipe
// would block the start, a device would stream without end, a huge file would fill the memory.
TEST_F(SaveManagerTest, SpecialOrHugeFileIsKeptAsideUnreadAndTheCopyIsWrittenBackAtOnce) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
  } cases[] = {
      {"pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"huge", [](const fs::path& p) {
         WriteText(p, "{}");
         fs::resize_file(p, std::uintmax_t{2} << 30);  // sparse: costs no disk
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartOnEmptyFolder();
    c.make(SavePath());
    WriteText(BackupPath(), FileOf(Played(6)));
    MakeConfig();
    TakeLog();
    auto* save = MakeSaveManager();
    EXPECT_EQ(save->saveData(), Played(6));
    EXPECT_THAT(sink->Messages(ombrix::LogLevel::Error)[0], HasSubstr("已原样保留为：" + (data.path() / KeptCopy()).string()));
    EXPECT_EQ(ReadText(SavePath()), FileOf(Played(6)));  // no moment without a main file
  }
}

// A file that lacks keys the game reads (a flipped byte in a key name) or holds a value of the wrong
// kind is used with the new-game values for those fields, but a copy of it is kept, the keys are named
// and the player is told.
TEST_F(SaveManagerTest, FileWithMissingOrWronglyTypedFieldsIsCopiedAsideOnceAndNamedBeforeAnyOverwrite) {
  std::string flipped = FileOf(Played(3));
  flipped.replace(flipped.find("\"lv\""), 4, "\"lw\"");
  SaveData gifted = Played(3);
  gifted.hasUsedGiftCode = true;
  std::string mistyped = FileOf(gifted);
  mistyped.replace(mistyped.find("\"hasUsedGiftCode\":true"), 22, "\"hasUsedGiftCode\":0");
  SaveData quiet = Played(3);
  quiet.musicVolume = 0.25f;
  std::string version = FileOf(quiet);
  version.replace(version.find("\"saveVersion\":1"), 15, "\"saveVersion\":\"1\"");
  struct Case {
    const char* name;
    std::string file;
    const char* warning;
    std::int32_t lv, enemyLevel;
    std::int64_t attack, coins;
    float volume = 1;
  } cases[] = {
      {"flipped key", flipped,
       "⚠️ 存档缺少字段 \"lv\"，含有未知字段 \"lw\"：缺少或类型错误的字段取新游戏的初始值，原文件已原样保留为：", 1, 13, 25, 3},
      {"missing key", R"({"data":{"lv":5,"saveVersion":1}})", "⚠️ 存档缺少字段 \"dieCount\"、\"attackValue\"", 5, 1, 25, 0},
      {"wrong type", mistyped,
       "⚠️ 存档字段类型错误 \"hasUsedGiftCode\"：缺少或类型错误的字段取新游戏的初始值，原文件已原样保留为：", 12, 13, 25, 3},
      {"wrong type in an old file", R"({"data":{"lv":6,"dreamCoin":"9"}})", "字段类型错误 \"dreamCoin\"：", 6, 1, 25, 0},
      // A current file, not an old one to migrate: the volume stays.
      {"version of the wrong type", version, "字段类型错误 \"saveVersion\"：", 12, 13, 25, 3, 0.25f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartOnEmptyFolder();
    WriteText(SavePath(), c.file);
    MakeConfig();
    TakeLog();
    auto* save = MakeSaveManager();
    auto warnings = sink->Messages(ombrix::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr(c.warning));
    std::vector<std::string> kept;
    for (const auto& name : FileNames(data.path()))
      if (name.rfind("SaveData.json.incomplete-", 0) == 0) kept.push_back(name);
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_THAT(warnings[0], ::testing::EndsWith((data.path() / kept[0]).string()));
    EXPECT_EQ(save->TakePlayerNotice(), "部分进度无法读取，已用初始值（原档已保留）");
    EXPECT_EQ(save->saveData().lv, c.lv);  // level 0 would have no experience row
    EXPECT_EQ(save->saveData().enemyLevel, c.enemyLevel);
    EXPECT_EQ(save->saveData().attackValue, c.attack);
    EXPECT_EQ(save->saveData().dreamCoin, c.coins);
    EXPECT_FALSE(save->saveData().hasUsedGiftCode);
    EXPECT_EQ(save->saveData().musicVolume, c.volume);
    EXPECT_EQ(save->saveData().saveVersion, 1);  // the version-0 file is migrated
    save->Save();
    save->Flush();
    EXPECT_EQ(ReadText(data.path() / kept[0]), c.file);
  }
}

// Keys this version does not know (a newer version's) and missing keys that nothing reads lose nothing:
// the file loads as it is, without a word, a copy or a write.
TEST_F(SaveManagerTest, UnknownKeysAndMissingStoredOnlyKeysLoadSilently) {
  std::string file = FileOf(Played(4));
  for (const char* key : {R"("maxExp":100,)", R"(,"unlockItemList":[],"skillLevelList":[])"})
    file.erase(file.find(key), std::string(key).size());
  std::string unknown = FileOf(Played(4));
  unknown.insert(unknown.size() - 2, R"(,"petLevel":3,"future":{"x":[1]})");
  unknown.insert(unknown.size() - 1, R"(,"meta":1)");
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {{"stored-only keys missing", file}, {"unknown keys", unknown}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RestartOnEmptyFolder();
    WriteText(SavePath(), c.file);
    MakeConfig();
    TakeLog();
    auto* save = MakeSaveManager();
    EXPECT_EQ(save->saveData(), Played(4));
    EXPECT_THAT(TakeLog(), ElementsAre("📥 读取存档成功，文件路径：" + Path(), "✅ JSON存档文件路径：" + Path()));
    EXPECT_EQ(save->TakePlayerNotice(), "");
    EXPECT_THAT(FileNames(data.path()), ElementsAre("SaveData.json"));
    EXPECT_EQ(ReadText(SavePath()), c.file);
  }
}

// Every start with a damaged file keeps a copy; only the newest few of each kind stay. The one just
// kept stays even when a clock set back names it older than the others; names of another shape are
// not ours and stay too.
TEST_F(SaveManagerTest, KeptCopiesAreBoundedToTheNewestOfEachKind) {
  const std::vector<std::string> old = {"20990101-000001",   "20990101-000002", "20990101-000003",
                                        "20990101-000004",   "20990101-000006", "20990101-000006-2",
                                        "20990101-000006-10"};
  for (const auto& stamp : old) WriteText(data.path() / ("SaveData.json.corrupt-" + stamp), stamp);
  WriteText(data.path() / "SaveData.json.corrupt-notes.txt", "mine");
  WriteText(data.path() / "SaveData.json.incomplete-20990101-000001", "other kind");
  WriteText(SavePath(), "not json");
  MakeSaveManager();
  std::vector<std::string> corrupt;
  std::string kept;
  for (const auto& name : FileNames(data.path())) {
    if (name.rfind("SaveData.json.corrupt-", 0) != 0) continue;
    corrupt.push_back(name.substr(22));
    if (name.rfind("SaveData.json.corrupt-2099", 0) != 0 && name != "SaveData.json.corrupt-notes.txt") kept = name;
  }
  ASSERT_FALSE(kept.empty());
  EXPECT_THAT(corrupt, ::testing::UnorderedElementsAre(kept.substr(22), "20990101-000004", "20990101-000006",
                                                      "20990101-000006-2", "20990101-000006-10", "notes.txt"));
  EXPECT_EQ(ReadText(data.path() / kept), "not json");
  EXPECT_TRUE(fs::exists(data.path() / "SaveData.json.incomplete-20990101-000001"));
}

// Text the reader would refuse is never written: the next start would lose the file and its copy.
TEST_F(SaveManagerTest, RecordLargerThanTheReaderAcceptsIsNotWrittenAndTheLastGoodFileStays) {
  WriteText(SavePath(), FileOf(Played(1)));
  auto* save = MakeSaveManager();
  save->saveData().unlockItemList.assign(3, std::string(kSaveFileMaxBytes / 3, 'x'));
  TakeLog();
  save->Save();
  auto log = TakeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_THAT(log[0], StartsWith("❌ 存档保存失败（存档有"));
  EXPECT_THAT(log[0], HasSubstr("字节，超过读取上限1048576字节），原存档未改动，文件路径：" + Path()));
  EXPECT_EQ(ReadText(SavePath()), FileOf(Played(1)));
  save->saveData().unlockItemList.clear();
  save->Save();
  EXPECT_THAT(TakeLog(), ElementsAre("💾 存档保存成功，文件路径：" + Path()));
}

// The writer waits out its interval, but a scene change and the owner's end write the newest state.
TEST_F(SaveManagerTest, SceneChangeAndShutdownWriteTheNewestStateAtOnce) {
  ombrix::SceneManager::Register("SaveFlushTestScene", [] {});
  auto* save = MakeSaveManager();
  save->writeInterval = 3600;
  save->Save();
  save->Flush();  // the last write is now: the next one waits an hour
  save->saveData().dreamCoin = 1;
  save->Save();
  ASSERT_TRUE(engine->LoadScene("SaveFlushTestScene"));
  SaveData one = NewRecord();
  one.dreamCoin = 1;
  EXPECT_EQ(ReadText(SavePath()), FileOf(one));
  save->saveData().dreamCoin = 2;
  save->Save();
  Restart();
  one.dreamCoin = 2;
  EXPECT_EQ(ReadText(SavePath()), FileOf(one));
}

// A phone may end an app in the background without a word: going there writes what waits, a countdown's
// tick too; coming back writes nothing.
TEST_F(SaveManagerTest, GoingToTheBackgroundWritesTheNewestStateAtOnce) {
  auto* save = MakeSaveManager();
  save->writeInterval = 3600;
  save->countdownWriteDelay = 3600;
  save->Save();
  save->Flush();
  SaveData expected = NewRecord();
  save->saveData().prayBuffRemainTime = expected.prayBuffRemainTime = 42;
  save->SaveCountdown();
  ombrix::Application::SetInBackground(true);
  EXPECT_EQ(ReadText(SavePath()), FileOf(expected));
  save->saveData().dreamCoin = 3;
  save->Save();
  ombrix::Application::SetInBackground(false);
  EXPECT_EQ(ReadText(SavePath()), FileOf(expected));
}

// Polls until the file holds text; false after five seconds, far less than any delay the tests allow.
bool FileReaches(const fs::path& path, const std::string& text) {
  for (int i = 0; i < 500; ++i) {
    if (fs::exists(path) && ReadText(path) == text) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Two saves in one frame with work between them, as a hit saves the health and then the hit.
class TwoSavesAFrame : public ombrix::Component {
 protected:
  void Update() override {
    SaveManager* save = SaveManager::Inst();
    save->saveData().dreamCoin = 1;
    save->Save();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    save->saveData().dreamCoin = 2;
    save->Save();
  }
};

TEST_F(SaveManagerTest, TheSavesOfOneFrameAreOneWriteOfItsLastState) {
  auto* save = MakeSaveManager();
  save->writeInterval = 3600;  // a second write would wait an hour
  ombrix::GameObject::Create("Saver")->AddComponent<TwoSavesAFrame>();
  engine->Step();
  SaveData two = NewRecord();
  two.dreamCoin = 2;
  EXPECT_TRUE(FileReaches(SavePath(), FileOf(two)));
}

// A countdown ticking every frame may wait for the file; anything else brings the write forward, and the
// synced copy is not held up by a countdown that keeps waiting.
TEST_F(SaveManagerTest, ACountdownSaveWaitsItsDelayUnlessAPromptSaveFollows) {
  auto* save = MakeSaveManager();
  save->countdownWriteDelay = 3600;
  save->backupSyncInterval = 3600;
  save->Save();
  save->WaitForSyncedCopy();
  SaveData expected = NewRecord();
  save->saveData().prayBuffRemainTime = expected.prayBuffRemainTime = 100;
  save->SaveCountdown();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // three write intervals
  EXPECT_EQ(ReadText(SavePath()), FileOf(NewRecord()));

  save->saveData().exp = expected.exp = 5;
  save->Save();
  EXPECT_TRUE(FileReaches(SavePath(), FileOf(expected)));

  // The copy catches up with the file while countdown ticks keep a newer text waiting.
  save->backupSyncInterval = 0.05f;
  bool copied = false;
  for (int frame = 0; frame < 500 && !copied; ++frame) {
    save->saveData().prayBuffRemainTime -= 0.01f;
    save->SaveCountdown();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    copied = ReadText(BackupPath()) == FileOf(expected);
  }
  EXPECT_TRUE(copied);
  EXPECT_EQ(ReadText(SavePath()), FileOf(expected));

  expected.prayBuffRemainTime = save->saveData().prayBuffRemainTime;
  Restart();  // the app quits: the waiting tick is written
  EXPECT_EQ(ReadText(SavePath()), FileOf(expected));
}

// A deleted file with its copy left beside it: a new game, as the file is missing, but the copy is kept.
TEST_F(SaveManagerTest, MissingFileStartsANewRecordAndKeepsTheOrphanedCopyAside) {
  WriteText(BackupPath(), FileOf(Played(8)));
  auto* save = MakeSaveManager();
  EXPECT_EQ(save->saveData(), NewRecord());
  std::string kept;
  for (const auto& name : FileNames(data.path()))
    if (name.rfind("SaveData.json.bak.orphaned-", 0) == 0) kept = name;
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(ReadText(data.path() / kept), FileOf(Played(8)));
  EXPECT_THAT(TakeLog(), ElementsAre("📦 存档文件不存在，按新存档开始；旁边留下的存档备份已另存为：" +
                                         (data.path() / kept).string(),
                                     "✅ JSON存档文件路径：" + Path()));
  EXPECT_EQ(save->TakePlayerNotice(), "");
  save->Save();
  save->WaitForSyncedCopy();
  EXPECT_EQ(ReadText(data.path() / kept), FileOf(Played(8)));
}

TEST_F(SaveManagerTest, FailedWriteIsReportedWithItsReasonAndTheOldFileStays) {
  WriteText(SavePath(), FileOf(Played(1)));
  auto* save = MakeSaveManager();
  // A folder where the temporary file must go makes every write fail, whoever runs the test.
  fs::create_directory(data.path() / "SaveData.json.tmp");
  TakeLog();
  save->saveData().dreamCoin = 2;
  save->Save();
  auto log = TakeLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_THAT(log[0], StartsWith("❌ 存档保存失败（create " + (data.path() / "SaveData.json.tmp").string() + ": "));
  EXPECT_THAT(log[0], HasSubstr("），原存档未改动，文件路径：" + Path()));
  EXPECT_EQ(ReadText(SavePath()), FileOf(Played(1)));

  fs::remove(data.path() / "SaveData.json.tmp");
  save->Save();  // the game kept running; the next save goes through
  save->Flush();
  EXPECT_EQ(ReadText(SavePath()), FileOf(Played(2)));
}

// A write that stops part-way, as on a full disk: the file size limit cuts the temporary file short.
TEST_F(SaveManagerTest, WriteCutShortPartWayLeavesTheOldFileAndNoTornTemporary) {
  WriteText(SavePath(), FileOf(Played(1)));
  auto* save = MakeSaveManager();
  save->saveData().dreamCoin = 2;
  TakeLog();
  struct rlimit saved {};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* previous = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  save->Save();
  save->Flush();
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  auto errors = sink->Messages(ombrix::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], StartsWith("❌ 存档保存失败（write " + (data.path() / "SaveData.json.tmp").string() + ": "));
  EXPECT_EQ(ReadText(SavePath()), FileOf(Played(1)));
  EXPECT_FALSE(fs::exists(data.path() / "SaveData.json.tmp"));
}

TEST_F(SaveManagerTest, FailedSyncOfTheCopyIsReportedAndSavingGoesOn) {
  auto* save = MakeSaveManager();
  fs::create_directory(data.path() / "SaveData.json.bak.tmp");
  TakeLog();
  save->Save();
  save->WaitForSyncedCopy();
  auto errors = sink->Messages(ombrix::LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0], StartsWith("❌ 存档备份同步失败（create " + (data.path() / "SaveData.json.bak.tmp").string()));
  EXPECT_EQ(ReadText(SavePath()), FileOf(NewRecord()));
  EXPECT_FALSE(fs::exists(BackupPath()));
}

// True when the process can still create files in a folder whose write permission was removed (root).
bool PermissionsAreIgnored(const fs::path& folder) {
  std::ofstream probe(folder / "probe");
  bool wrote = static_cast<bool>(probe);
  probe.close();
  fs::remove(folder / "probe");
  return wrote;
}

// A folder in the temporary file's place makes every write of the file fail, as a full disk would.
class FailingWrites {
 public:
  explicit FailingWrites(const fs::path& file) : obstacle_(TemporaryPathFor(file)) { fs::create_directory(obstacle_); }
  ~FailingWrites() { Stop(); }
  void Stop() { fs::remove(obstacle_); }

 private:
  fs::path obstacle_;
};

TEST_F(SaveManagerTest, FailedWritesAreToldOnceLeaveTheLastGoodFileAndTheRecoveryIsSaid) {
  WriteText(SavePath(), FileOf(Played(1)));
  auto* save = MakeSaveManager();
  save->Flush();
  FailingWrites failing(SavePath());
  TakeLog();
  for (std::int64_t coins : {2, 3}) {
    save->saveData().dreamCoin = coins;
    save->Save();
    save->Flush();
    EXPECT_EQ(save->SavingProblem(), "写入存档失败，进度暂时无法保存\n游戏会自动重试");
  }
  auto log = TakeLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_THAT(log[1], StartsWith("❌ 存档保存失败（create " + TemporaryPathFor(SavePath()).string()));
  EXPECT_EQ(ReadText(SavePath()), FileOf(Played(1)));
  failing.Stop();
  save->Save();
  save->Flush();
  EXPECT_EQ(save->SavingProblem(), "");
  // Two saves failed; the writer's own retry after kRetrySeconds may have failed once more on a slow machine.
  EXPECT_THAT(TakeLog(), ElementsAre(::testing::ContainsRegex("^✅ 存档恢复保存（此前连续失败[23]次），文件路径："),
                                     "💾 存档保存成功，文件路径：" + Path()));
  EXPECT_EQ(ReadText(SavePath()), FileOf(save->saveData()));
}

TEST_F(SaveManagerTest, AFailedWriteIsTriedAgainWithoutANewSave) {
  WriteText(SavePath(), FileOf(Played(1)));
  auto* save = MakeSaveManager();
  save->Flush();
  FailingWrites failing(SavePath());
  save->saveData().dreamCoin = 5;
  save->Save();  // the writer's own attempt, not one waited for
  for (int i = 0; i < 5000 && save->SavingProblem().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_NE(save->SavingProblem(), "");
  failing.Stop();
  Restart();  // the owner goes: the retry that waits is written now
  EXPECT_EQ(ReadText(SavePath()), FileOf(Played(5)));
}

TEST(FileFailureTest, TheReasonSaysWhetherTheDiskIsFullOrTheFolderCannotBeWritten) {
  struct {
    int code;
    FileFailure kind;
  } cases[] = {{ENOSPC, FileFailure::DiskFull},    {EDQUOT, FileFailure::DiskFull}, {EACCES, FileFailure::NotWritable},
               {EROFS, FileFailure::NotWritable}, {EPERM, FileFailure::NotWritable}, {EISDIR, FileFailure::Other}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(ClassifyFileFailure("write /d/SaveData.json.tmp: " + std::system_category().message(c.code)), c.kind);
  }
  EXPECT_EQ(ClassifyFileFailure(""), FileFailure::Other);
}

TEST_F(SaveManagerTest, ReadOnlyFolderFailsTheWriteAndProtectsAFileThatCannotBeMovedAside) {
  WriteText(SavePath(), "not json");
  fs::permissions(data.path(), fs::perms::owner_read | fs::perms::owner_exec);
  if (PermissionsAreIgnored(data.path())) GTEST_SKIP() << "running with permission checks off (root)";
  auto* save = MakeSaveManager();
  EXPECT_EQ(save->saveData(), NewRecord());
  EXPECT_THAT(sink->Messages(ombrix::LogLevel::Error)[0], HasSubstr("也无法移到一旁"));
  TakeLog();
  save->Save();
  EXPECT_THAT(TakeLog(), ElementsAre(StartsWith("❌ 存档保存失败：无法读取的旧存档仍在原处")));
  fs::permissions(data.path(), fs::perms::owner_all);
  save->Save();  // writable again: the old file is kept aside first, then the record is written
  save->Flush();
  EXPECT_EQ(ReadText(data.path() / KeptCopy()), "not json");
  EXPECT_EQ(ReadText(SavePath()), FileOf(NewRecord()));
}

}  // namespace
}  // namespace dreamweave::testing
