// The start scene's objects: a portrait canvas with the night backdrop, the game's title, the privacy
// card (its two buttons call GameStartup; its links open the agreements' texts from resources) and the
// health-gaming notice; sizes in canvas units of the 1080 x 1920 reference. Texts come from the language
// tables in the language chosen before the scene is built.
#include "game/scenes/start_scene.h"

#include "game/format/text_format.h"
#include "game/settings/deployment_settings.h"
#include "game/startup/game_startup.h"
#include "game/startup/privacy_popup.h"
#include "game/ui/ui_kit.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/scene_manager.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/dismissible.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/layout.h"
#include "ombrix/ui/scroll_rect.h"
#include "ombrix/ui/ui_builders.h"

namespace dreamweave {
namespace {

using ombrix::Color;
using ombrix::GameObject;
using ombrix::Image;
using ombrix::StringTable;
using ombrix::TextAnchor;
using ombrix::TextKey;
using ombrix::Vector2;
using namespace ui_kit;

struct Agreement {
  const char* link;         // the consent card's control
  const char* linkCaption;  // keys of the language tables from here on
  const char* panel;        // the panel's root
  const char* title;
  const char* resource;     // its text: each language has its own file
};
constexpr Agreement kUserAgreement{kUserAgreementLink, "start.user_agreement_link", "UserAgreementPanel",
                                   "start.user_agreement_title", "start.user_agreement_resource"};
constexpr Agreement kPrivacyPolicy{kPrivacyPolicyLink, "start.privacy_policy_link", "PrivacyPolicyPanel",
                                   "start.privacy_policy_title", "start.privacy_policy_resource"};

GameObject* BuildCanvas() {
  GameObject* canvas = ombrix::CreateUiObject("StartCanvas", nullptr);
  // The portrait layout stays whole in any window.
  ombrix::AddScreenCanvas(canvas, {1080, 1920}).scaler->letterbox = true;
  ombrix::EnsureEventSystem();
  return canvas;
}

// The night sky of the battle screen, seen from further away: moon, stars, rolling hills.
void BuildBackdrop(GameObject* canvas) {
  // The backdrop takes no raycasts, as it is only scenery.
  Cover("Backdrop", canvas, kPage, /*raycast=*/false);
  // An anchor y of 1 is the canvas's top edge and negative offsets go down from it, so the whole
  // sky hangs from the top. The ground below uses anchor y 0, the bottom edge.
  Box("Glow", canvas, {0.5f, 1}, {0, -520}, {1600, 1200}, {0.10f, 0.15f, 0.24f, 1}, Image::Shape::Ellipse);
  Box("MoonHalo", canvas, {0.5f, 1}, {380, -140}, {220, 220}, {0.93f, 0.90f, 0.78f, 0.08f}, Image::Shape::Ellipse);
  Box("Moon", canvas, {0.5f, 1}, {380, -140}, {130, 130}, {0.95f, 0.92f, 0.80f, 0.9f}, Image::Shape::Ellipse);
  const Vector2 stars[] = {{-420, -200}, {-250, -330}, {-60, -170}, {120, -390}, {460, -470},
                           {-470, -560}, {200, -600}, {-150, -700}, {400, -760}};
  for (std::size_t i = 0; i < std::size(stars); ++i)
    Box("Star" + std::to_string(i), canvas, {0.5f, 1}, stars[i], {10, 10}, {1, 1, 1, 0.45f}, Image::Shape::Ellipse);
  // Hills is 900 high and centred 240 above the bottom edge, so its crest stands at 240 + 450 =
  // 690. Ground is centred 40 below the edge, reaches only 410 and is made later, so it covers the
  // foot of the hills. Both are far wider than the 1080 canvas, which leaves just a shallow curve
  // in view.
  Box("Hills", canvas, {0.5f, 0}, {0, 240}, {2400, 900}, {0.09f, 0.12f, 0.18f, 1}, Image::Shape::Ellipse);
  Box("Ground", canvas, {0.5f, 0}, {0, -40}, {2800, 900}, {0.11f, 0.14f, 0.20f, 1}, Image::Shape::Ellipse);
}

void BuildTitle(GameObject* canvas) {
  // A longer name than the Chinese one shrinks to the width rather than leave the screen.
  auto* title = Label("GameTitle", canvas, TextKey("start.game_title"), 150, {0.5f, 1}, {0, -290}, {1000, 190}, kText,
                      TextAnchor::MiddleCenter, true);
  title->set_resizeTextForBestFit(true);
  title->set_resizeTextMinSize(72);
  title->set_resizeTextMaxSize(150);
  Box("TitleRule", canvas, {0.5f, 1}, {0, -410}, {360, 8}, kAccent, Image::Shape::RoundedRectangle, 4);
  Label("GameSubtitle", canvas, TextKey("start.subtitle"), 44, {0.5f, 1}, {0, -475}, {1000, 70}, kMuted);
}

void BuildHealthNotice(GameObject* canvas) {
  // Its longest line of 28 characters is 1008 units: nearly the whole width of the screen.
  auto* notice = Label("HealthNotice", canvas, TextKey("start.health_notice"), kSmallestText, {0.5f, 0}, {0, 150},
                       {1040, 160}, kMuted);
  notice->set_lineSpacing(1.2f);
}

// One agreement to read, over the consent card: its text from the player's language's file, scrolling
// inside the card when it is longer than the card (the English ones are); 关闭, the back key or a tap
// beside the card closes it.
GameObject* BuildAgreementPanel(GameObject* canvas, const Agreement& agreement) {
  const Vector2 size{960, 1700};
  const std::string name = agreement.panel;
  Card panel = MakeCard(name, canvas, TextKey(agreement.title), size, name + "CloseButton", nullptr);
  GameObject* root = panel.root;
  panel.dismissal->closeButton->onClick.AddListener([root] { root->SetActive(false); });
  const std::string text = ombrix::Resources::LoadText(StringTable::Get(agreement.resource))
                               .value_or(StringTable::Get("start.agreement_unreadable"));
  // The view takes the drags (a clear raycast target) and clips the text that scrolls out of it; it
  // reaches into the card's bottom margin, where a last line's glyphs end below its box.
  const Vector2 box{size.x - 120, size.y - 220};
  const Vector2 view{box.x, box.y + 40};
  GameObject* viewport = Box(name + "View", panel.card, {0.5f, 1}, {0, -170 - view.y / 2}, view, {1, 1, 1, 0},
                             Image::Shape::Rectangle, 0, /*raycast=*/true)->gameObject();
  viewport->AddComponent<ombrix::RectMask2D>();
  auto* body = Label(name + "Text", viewport, text, kSmallestText, {0.5f, 1}, {0, 0}, box, kText, TextAnchor::UpperLeft);
  body->set_horizontalOverflow(ombrix::HorizontalWrapMode::Wrap);
  body->set_lineSpacing(1.15f);
  body->set_verticalOverflow(ombrix::VerticalWrapMode::Overflow);  // the view clips it
  // As tall as its wrapped lines in the font drawn, from the view's top down.
  auto* content = Place(body->gameObject(), {0.5f, 1}, {0, 0}, box, {0.5f, 1});
  body->gameObject()->AddComponent<ombrix::ContentSizeFitter>()->verticalFit =
      ombrix::ContentSizeFitter::FitMode::PreferredSize;
  auto* scroll = viewport->AddComponent<ombrix::ScrollRect>();
  scroll->set_viewport(viewport->GetComponent<ombrix::RectTransform>());
  scroll->set_content(content);
  return root;
}

// A link on the consent card: the agreement's name in the accent colour on a quiet chip.
void AgreementLink(GameObject* card, const Agreement& agreement, float x, GameObject* panel) {
  auto* link = MakeButton(agreement.link, card, TextKey(agreement.linkCaption), {0.5f, 0}, {x, 280}, {380, 80},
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
  Label("PrivacyTitle", card, TextKey("start.privacy_title"), 58, {0.5f, 1}, {0, -90}, {size.x - 100, 90}, kAccent,
        TextAnchor::MiddleCenter, true);
  const std::string welcome = FormatText(StringTable::Get("start.privacy_body"), StringTable::Get("start.game_title"));
  // From under the title down to the agreement links: ten wrapped lines of the Chinese text.
  auto* body = Label("PrivacyBody", card, welcome, 36, {0.5f, 1}, {0, -470}, {size.x - 120, 640}, kText,
                     TextAnchor::UpperLeft);
  body->set_horizontalOverflow(ombrix::HorizontalWrapMode::Wrap);
  body->set_lineSpacing(1.25f);

  auto* popup = root->AddComponent<PrivacyPopup>();
  ombrix::Ref<PrivacyPopup> self(popup);
  auto pressed = [self](void (PrivacyPopup::*answer)()) {
    return [self, answer] {
      if (auto* p = self.get()) (p->*answer)();
    };
  };
  const Vector2 buttonSize{380, 120};
  MakeButton(kPrivacyDenyButton, card, TextKey("start.decline"), {0.5f, 0}, {-215, 150}, buttonSize,
             pressed(&PrivacyPopup::OnClickDeny), kMuted, 46);
  auto* accept = MakeButton(kPrivacyAcceptButton, card, TextKey("start.accept"), {0.5f, 0}, {215, 150}, buttonSize,
                            pressed(&PrivacyPopup::OnClickAccept), kAccent, 46);
  auto* retry = MakeButton(kStartupRetryButton, card, TextKey("start.retry"), {0.5f, 0}, {215, 150}, buttonSize,
                           pressed(&PrivacyPopup::OnClickRetry), kAccent, 46);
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
  // Both values must be in place before the accept button is used, since OnPrivacyAccept copies
  // them into the SDK's options. An absent entry gives an empty string.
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
