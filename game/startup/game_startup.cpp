// The start scene's consent, initialisation and compliance flow. Every outcome is logged; the client id
// and token never are.
#include "game/startup/game_startup.h"

#include <fmt/format.h>

#include "gameplatform/compliance.h"
#include "ombrix/core/application.h"
#include "ombrix/core/log.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/core/log_quote.h"

namespace dreamweave {
namespace {

using gameplatform::ComplianceCode;
using ombrix::Log;

// Takes the player from the consent tap to the game scene through a chain of platform callbacks.
// Consent registers the component as a listener and starts the SDK, a successful start sets the
// compliance callback and begins the check, and the result code is reduced to one of three
// outcomes: load the game, quit or stay. _state records how far the chain has come, for the popup
// to read. The compliance callback can outlive the component, so a free function handles results
// that arrive later.
enum class ComplianceOutcome { EnterGame, Quit, Stay };

// The log line and outcome of one compliance result; the same whether or not the start scene is open.
ComplianceOutcome ReportComplianceResult(std::int32_t code, const std::string& msg) {
  Log::Info(fmt::format("平台合规回调 code:{0}, msg:{1}", code, ombrix::QuoteForLog(msg)));
  switch (code) {
    case ComplianceCode::PASSED:
      Log::Info("✅ 合规校验完成，可以进入游戏，初始化广告SDK");
      return ComplianceOutcome::EnterGame;
    case ComplianceCode::OUTSIDE_PLAY_HOURS:
    case ComplianceCode::PLAY_TIME_USED_UP:
      Log::Info("未成年游戏时长限制");
      return ComplianceOutcome::Quit;
    case ComplianceCode::BELOW_AGE_RATING:
      Log::Info("年龄不满足最低适龄");
      return ComplianceOutcome::Quit;
    case ComplianceCode::REQUEST_FAILED:
      Log::Info("❌合规请求失败！检查开发者后台配置");
      return ComplianceOutcome::Stay;
    case ComplianceCode::VERIFICATION_CLOSED:
      Log::Info("玩家关闭实名弹窗，退出游戏");
      return ComplianceOutcome::Quit;
    // An unknown code neither opens the game nor quits it; PASSED is the only code that lets the
    // player in.
    default:
      Log::Info(fmt::format("其他回调码：{0}", code));
      return ComplianceOutcome::Stay;
  }
}

// The compliance module keeps its callback after the start scene has gone: a minor's play-time limit
// reached during the game still quits it, and a pass does not reload the game scene.
void OnComplianceAfterStartScene(std::int32_t code, const std::string& msg) {
  if (ReportComplianceResult(code, msg) == ComplianceOutcome::Quit) ombrix::Application::Quit();
}

}  // namespace

void GameStartup::OnPrivacyAccept() {
  if (_hasInitSdk) return;
  _hasInitSdk = true;
  Log::Info("玩家已同意隐私协议，开始初始化平台SDK");
  gameplatform::PlatformSdk::AddInitListener(this);
  StartPlatform();
}

void GameStartup::OnRetry() {
  if (_state != StartupState::Stuck) return;
  // A platform that did start needs only the check again; one that did not starts over.
  const bool initialised = gameplatform::PlatformSdk::IsInitialized();
  Log::Info(initialised ? "玩家点击重试，重新进行合规校验" : "玩家点击重试，重新初始化平台SDK");
  if (initialised) StartCompliance();
  else StartPlatform();
}

void GameStartup::StartPlatform() {
  _state = StartupState::Initialising;
  gameplatform::CoreOptions core;
  core.clientId = clientId;
  core.clientToken = clientToken;
  core.region = gameplatform::Region::MainlandChina;
  core.enableLog = true;
  gameplatform::ComplianceOptions compliance;
  compliance.showSwitchAccount = false;
  compliance.useAgeRange = true;
  gameplatform::PlatformSdk::Init(core, {compliance});
}

void GameStartup::OnPrivacyDeny() {
  Log::Info("玩家拒绝隐私协议，退出游戏");
  _state = StartupState::Quitting;
  ombrix::Application::Quit();
}

void GameStartup::OnInitSuccess() {
  Log::Info("✅ 平台SDK核心初始化成功，开始合规启动");
  StartCompliance();
}

void GameStartup::StartCompliance() {
  _state = StartupState::CheckingCompliance;
  gameplatform::Compliance::SetCallback([self = ombrix::Ref<GameStartup>(this)](std::int32_t code, const std::string& msg) {
    if (GameStartup* startup = self.get()) startup->OnComplianceCallback(code, msg);
    else OnComplianceAfterStartScene(code, msg);
  });
  std::string userId = ombrix::Application::deviceUniqueIdentifier();
  if (userId.empty()) userId = DEFAULT_USER_ID;
  gameplatform::Compliance::Start(userId);
}

void GameStartup::OnInitFail(std::int32_t errorCode, const std::string& errorMsg) {
  Log::Error(fmt::format("❌ 平台SDK初始化失败 code={0} msg={1}", errorCode, errorMsg));
  // The code only selects an extra hint for the log. The state becomes Stuck whichever case runs.
  switch (errorCode) {
    case gameplatform::InitErrorCode::INVALID_PARAMETER:
      Log::Error("参数错误，检查clientId/clientToken是否为空、带空格换行");
      break;
    case gameplatform::InitErrorCode::APP_MISMATCH:
      Log::Error("应用信息与开发者后台配置不一致：检查包名、MD5签名、clientId/clientToken");
      break;
    case gameplatform::InitErrorCode::INTERNAL_ERROR:
      Log::Error("SDK内部错误，检查是否完整导入Core、Login、Compliance三个模块");
      break;
    default: break;
  }
  _state = StartupState::Stuck;
}

void GameStartup::OnComplianceCallback(std::int32_t code, const std::string& msg) {
  switch (ReportComplianceResult(code, msg)) {
    case ComplianceOutcome::EnterGame:
      _state = StartupState::EnteringGame;
      ombrix::SceneManager::LoadScene(GAME_SCENE);
      break;
    case ComplianceOutcome::Quit:
      _state = StartupState::Quitting;
      ombrix::Application::Quit();
      break;
    case ComplianceOutcome::Stay: _state = StartupState::Stuck; break;
  }
}

// The SDK was given a raw pointer to this object, so it has to be taken back before the object
// goes; a later answer would otherwise call into freed memory.
void GameStartup::OnDestroy() { gameplatform::PlatformSdk::RemoveInitListener(this); }

}  // namespace dreamweave
