// The start scene's objects: a portrait canvas with the night backdrop, the game's title, the privacy
// card (its two buttons call GameStartup; its links open the agreements' texts from resources) and the
// health-gaming notice; sizes in canvas units of the 1080 x 1920 reference.
#include "game/scenes/start_scene.h"

#include "game/ui/ui_kit.h"
#include "game/settings/deployment_settings.h"
#include "game/startup/game_startup.h"
#include "game/startup/privacy_popup.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/dismissible.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/ui_builders.h"

namespace dreamweave {
namespace {

using ombrix::Color;
using ombrix::GameObject;
using ombrix::Image;
using ombrix::TextAnchor;
using ombrix::Vector2;
using namespace ui_kit;

constexpr const char* kPrivacyTitle = "用户协议与隐私政策";
constexpr const char* kPrivacyBody =
    "欢迎来到《织梦战记》！\n"
    "我们非常重视你的个人信息与隐私保护。开始游戏前，请仔细阅读《用户协议》与《隐私政策》：\n"
    "· 游戏进度只保存在本设备上；\n"
    "· 为落实实名认证与未成年人防沉迷要求，同意后游戏将初始化游戏平台服务，并以设备标识完成合规校验；\n"
    "· 奖励视频广告只在你主动选择观看时播放。\n"
    "点击“同意”即表示你已阅读并同意上述条款；点击“不同意”将退出游戏。";
constexpr const char* kHealthNotice =
    "健康游戏忠告\n"
    "抵制不良游戏，拒绝盗版游戏。注意自我保护，谨防受骗上当。\n"
    "适度游戏益脑，沉迷游戏伤身。合理安排时间，享受健康生活。";

struct Agreement {
  const char* link;         // the consent card's control
  const char* linkCaption;
  const char* panel;        // the panel's root
  const char* title;
  const char* resource;     // its text
};
constexpr Agreement kUserAgreement{kUserAgreementLink, "《用户协议》", "UserAgreementPanel", "用户协议",
                                   "Legal/UserAgreement.txt"};
constexpr Agreement kPrivacyPolicy{kPrivacyPolicyLink, "《隐私政策》", "PrivacyPolicyPanel", "隐私政策",
                                   "Legal/PrivacyPolicy.txt"};

GameObject* BuildCanvas() {
  GameObject* canvas = ombrix::CreateUiObject("StartCanvas", nullptr);
  // The portrait layout stays whole in any window.
  ombrix::AddScreenCanvas(canvas, {1080, 1920}).scaler->letterbox = true;
  ombrix::EnsureEventSystem();
  return canvas;
}

// The night sky of the battle screen, seen from further away: moon, stars, rolling hills.
void BuildBackdrop(GameObject* canvas) {
  Cover("Backdrop", canvas, kPage, /*raycast=*/false);
  Box("Glow", canvas, {0.5f, 1}, {0, -520}, {1600, 1200}, {0.10f, 0.15f, 0.24f, 1}, Image::Shape::Ellipse);
  Box("MoonHalo", canvas, {0.5f, 1}, {380, -140}, {220, 220}, {0.93f, 0.90f, 0.78f, 0.08f}, Image::Shape::Ellipse);
  Box("Moon", canvas, {0.5f, 1}, {380, -140}, {130, 130}, {0.95f, 0.92f, 0.80f, 0.9f}, Image::Shape::Ellipse);
  const Vector2 stars[] = {{-420, -200}, {-250, -330}, {-60, -170}, {120, -390}, {460, -470},
                           {-470, -560}, {200, -600}, {-150, -700}, {400, -760}};
  for (std::size_t i = 0; i < std::size(stars); ++i)
    Box("Star" + std::to_string(i), canvas, {0.5f, 1}, stars[i], {10, 10}, {1, 1, 1, 0.45f}, Image::Shape::Ellipse);
  Box("Hills", canvas, {0.5f, 0}, {0, 240}, {2400, 900}, {0.09f, 0.12f, 0.18f, 1}, Image::Shape::Ellipse);
  Box("Ground", canvas, {0.5f, 0}, {0, -40}, {2800, 900}, {0.11f, 0.14f, 0.20f, 1}, Image::Shape::Ellipse);
}

void BuildTitle(GameObject* canvas) {
  Label("GameTitle", canvas, "织梦战记", 150, {0.5f, 1}, {0, -290}, {1000, 190}, kText, TextAnchor::MiddleCenter, true);
  Box("TitleRule", canvas, {0.5f, 1}, {0, -410}, {360, 8}, kAccent, Image::Shape::RoundedRectangle, 4);
  Label("GameSubtitle", canvas, "放置冒险 · 一刀一刀打穿梦境", 44, {0.5f, 1}, {0, -475}, {1000, 70}, kMuted);
}

void BuildHealthNotice(GameObject* canvas) {
  auto* notice = Label("HealthNotice", canvas, kHealthNotice, kSmallestText, {0.5f, 0}, {0, 150}, {1000, 160}, kMuted);
  notice->set_lineSpacing(1.2f);
}

// One agreement to read, over the consent card: its text from resources; 关闭, the back key or a tap
// beside the card closes it.
GameObject* BuildAgreementPanel(GameObject* canvas, const Agreement& agreement) {
  const Vector2 size{960, 1700};
  const std::string name = agreement.panel;
  Card panel = MakeCard(name, canvas, agreement.title, size, name + "CloseButton", nullptr);
  GameObject* root = panel.root;
  panel.dismissal->closeButton->onClick.AddListener([root] { root->SetActive(false); });
  const std::string text =
      ombrix::Resources::LoadText(agreement.resource).value_or("协议文本暂时无法读取，请重新安装游戏后再试。");
  auto* body = Label(name + "Text", panel.card, text, kSmallestText, {0.5f, 1}, {0, -170 - (size.y - 220) / 2},
                     {size.x - 120, size.y - 220}, kText, TextAnchor::UpperLeft);
  body->set_horizontalOverflow(ombrix::HorizontalWrapMode::Wrap);
  body->set_lineSpacing(1.15f);
  return root;
}

// A link on the consent card: the agreement's name in the accent colour on a quiet chip.
void AgreementLink(GameObject* card, const Agreement& agreement, float x, GameObject* panel) {
  auto* link = MakeButton(agreement.link, card, agreement.linkCaption, {0.5f, 0}, {x, 280}, {380, 80},
                          [panel] { panel->SetActive(true); }, {0.18f, 0.23f, 0.30f, 1}, 40);
  link->gameObject()->FindChild(std::string(agreement.link) + "Label")->GetComponent<ombrix::Text>()->set_color(kAccent);
}

// The consent card over a light dimming layer that keeps taps off the title screen.
PrivacyPopup* BuildPrivacyPopup(GameObject* canvas, GameStartup* startup) {
  GameObject* root = ombrix::CreateUiObject("PrivacyPopup", canvas);
  ombrix::EnsureRectTransform(root)->Stretch();
  Cover("PrivacyDim", root, {0, 0, 0, 0.35f}, /*raycast=*/true);
  const Vector2 size{940, 1120};
  GameObject* card = Box("PrivacyCard", root, {0.5f, 0.5f}, {0, -110}, size, kPanel,
                         Image::Shape::RoundedRectangle, 40, true)->gameObject();
  Box("PrivacyCardAccent", card, {0.5f, 1}, {0, -24}, {240, 8}, kAccent, Image::Shape::RoundedRectangle, 4);
  Label("PrivacyTitle", card, kPrivacyTitle, 58, {0.5f, 1}, {0, -90}, {size.x - 100, 90}, kAccent,
        TextAnchor::MiddleCenter, true);
  auto* body = Label("PrivacyBody", card, kPrivacyBody, 36, {0.5f, 1}, {0, -450}, {size.x - 120, 600}, kText,
                     TextAnchor::UpperLeft);
  body->set_horizontalOverflow(ombrix::HorizontalWrapMode::Wrap);
  body->set_lineSpacing(1.25f);

  auto* popup = root->AddComponent<PrivacyPopup>();
  ombrix::Ref<PrivacyPopup> self(popup);
  MakeButton(kPrivacyDenyButton, card, "不同意", {0.5f, 0}, {-215, 150}, {380, 120}, [self] {
    if (auto* p = self.get()) p->OnClickDeny();
  }, kMuted, 46);
  auto* accept = MakeButton(kPrivacyAcceptButton, card, "同意", {0.5f, 0}, {215, 150}, {380, 120}, [self] {
    if (auto* p = self.get()) p->OnClickAccept();
  }, kAccent, 46);
  auto* retry = MakeButton(kStartupRetryButton, card, "重试", {0.5f, 0}, {215, 150}, {380, 120}, [self] {
    if (auto* p = self.get()) p->OnClickRetry();
  }, kAccent, 46);
  retry->gameObject()->SetActive(false);
  popup->startup = startup;
  popup->acceptButton = accept;
  popup->retryButton = retry;
  popup->status = Label("StartupStatus", card, "", kSmallestText, {0.5f, 0}, {0, 50}, {size.x - 100, 60}, kWarm);
  // Built last, so that they draw over the card.
  AgreementLink(card, kUserAgreement, -215, BuildAgreementPanel(canvas, kUserAgreement));
  AgreementLink(card, kPrivacyPolicy, 215, BuildAgreementPanel(canvas, kPrivacyPolicy));
  return popup;
}

}  // namespace

void BuildStartScene() {
  auto* startup = GameObject::Create("GameStartup")->AddComponent<GameStartup>();
  startup->clientId = DeploymentSettings::GetString(kPlatformClientIdKey, "");
  startup->clientToken = DeploymentSettings::GetString(kPlatformClientTokenKey, "");
  GameObject* canvas = BuildCanvas();
  BuildBackdrop(canvas);
  BuildTitle(canvas);
  BuildHealthNotice(canvas);
  BuildPrivacyPopup(canvas, startup);
}

void RegisterStartScene() { ombrix::SceneManager::Register(kStartSceneName, BuildStartScene); }

}  // namespace dreamweave
