// The demo scene through the headless host, as a tester drives it on the desktop: the real Android
// bridge in a JVM over the simulated advertising library, every button of the tour, and the screenshots.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "demo/velmora_demo_bootstrap.h"
#include "simulated_ads/simulated_ad_library.h"
#include "ombrix/core/log.h"
#include "ombrix/host/host_session.h"
#include "tests/support/unique_temp_path.h"

namespace dreamweave::demo {
namespace {

namespace fs = std::filesystem;

// A demo line ending with message.
bool HasLine(const ombrix::MemorySink& sink, const std::string& message) {
  for (const auto& line : sink.Messages(ombrix::LogLevel::Info))
    if (line.size() >= message.size() && line.compare(line.size() - message.size(), message.size(), message) == 0)
      return true;
  return false;
}

bool AnyLineHas(const ombrix::MemorySink& sink, const std::string& part, const std::string& alsoPart = "") {
  for (const auto& line : sink.Messages(ombrix::LogLevel::Info))
    if (line.find(part) != std::string::npos && line.find(alsoPart) != std::string::npos) return true;
  return false;
}

TEST(DemoTourTest, EveryOperationAnswersInTheLogAndEveryScreenshotIsWritten) {
  const fs::path folder = dreamweave::testing::UniqueTempPath("velmora_demo_tour_test");
  fs::remove_all(folder);
  fs::create_directories(folder / "data");
  auto sink = std::make_shared<ombrix::MemorySink>();
  ombrix::Log::AddSink(sink);
  VelmoraDemoBootstrap::Register();
  velmora::simulated::SimulatedAdLibrary::InstallAtStartup();

  ombrix::HostOptions options;
  options.headless = true;
  options.scene = VelmoraDemoBootstrap::DemoSceneName;
  options.dataDir = (folder / "data").string();
  options.script = DEMO_TOUR_SCRIPT;
  const fs::path before = fs::current_path();
  fs::current_path(folder);
  const int status = ombrix::RunSession(options, nullptr, DREAMWEAVE_SOURCE_RESOURCES);
  fs::current_path(before);
  ombrix::Log::RemoveSink(sink);
  ASSERT_EQ(status, ombrix::kExitOk);

  for (const char* line : {"初始化成功: android_bridge", "已请求所需权限", "激励广告展示已调用", "插屏广告展示已调用",
                           "横幅广告展示已调用 (请在渠道 SDK 中查看渲染效果)", "开屏广告展示已调用",
                           "激励发奖回调: 验证通过, 数量=10, 奖励=金币, Code=0, Message=", "插屏广告位 ID 格式错误: 12a",
                           "激励广告位 ID 格式错误: 0", "横幅广告已销毁"})
    EXPECT_TRUE(HasLine(*sink, line)) << line;
  for (const char* kind : {"激励", "插屏", "横幅", "开屏"}) {
    EXPECT_TRUE(AnyLineHas(*sink, std::string(kind) + "广告加载成功 (slot=")) << kind;
    EXPECT_TRUE(AnyLineHas(*sink, "] " + std::string(kind) + "(", ") 展示回调")) << kind;
  }
  // The full-screen adverts were closed (the player's close, the splash by itself); the banner stays up
  // until destroyed (it never closes), and the tap on its strip was its click.
  for (const char* kind : {"激励", "插屏", "开屏"}) EXPECT_TRUE(AnyLineHas(*sink, "] " + std::string(kind) + "(", ") 关闭回调")) << kind;
  EXPECT_FALSE(AnyLineHas(*sink, "] 横幅(", ") 关闭回调"));
  EXPECT_TRUE(AnyLineHas(*sink, "] 横幅(", ") 点击回调"));
  EXPECT_TRUE(AnyLineHas(*sink, "模板信息流广告加载失败: VelmoraError(Code=not_supported"));
  EXPECT_TRUE(AnyLineHas(*sink, "自渲染信息流广告加载失败: VelmoraError(Code=not_supported"));
  for (const char* shot : {"demo_start.png", "demo_loaded.png", "demo_store_page.png", "demo_banner.png", "demo_banner_bottom.png", "demo_reward_ended.png",
                           "demo_interstitial.png", "demo_splash.png", "demo_collapsed.png"})
    EXPECT_GT(fs::file_size(folder / shot), 0u) << shot;
  if (const char* keep = std::getenv("DEMO_TOUR_KEEP_SCREENSHOTS"))
    for (const auto& entry : fs::directory_iterator(folder))
      if (entry.path().extension() == ".png") fs::copy_file(entry.path(), fs::path(keep) / entry.path().filename(), fs::copy_options::overwrite_existing);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace dreamweave::demo
