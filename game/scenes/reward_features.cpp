// The offline popup and the pray panel as cards over the battle, on the 1080 × 1920 reference canvas.
#include "game/scenes/reward_features.h"

#include "game/managers/ad_manager.h"
#include "game/managers/game_manager.h"
#include "game/managers/off_line_manager.h"
#include "game/ui/ui_kit.h"
#include "game/ui/panels/off_line_popup.h"
#include "game/ui/panels/qiyuan_panel.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/dismissible.h"
#include "ombrix/ui/localized_text.h"
#include "ombrix/ui/selectable.h"

namespace dreamweave {
namespace {

using ombrix::GameObject;
using ombrix::StringTable;
using ombrix::TextKey;
using namespace ui_kit;

constexpr ombrix::Vector2 kCentre{0.5f, 0.5f};

ombrix::Button* CloseButtonOf(const Card& card, const std::string& name) {
  return card.card->FindChild(name)->GetComponent<ombrix::Button>();
}

// The popup offers the time away's experience; closing it claims once, so nothing is forfeited by a tap.
OffLinePopup* BuildOffLinePopup(GameObject* canvas, OffLineManager* manager) {
  Card card = MakeCard("OffLinePanel", canvas, TextKey("offline.title"), {940, 820}, "OfflineCloseButton", nullptr);
  CloseButtonOf(card, "OfflineCloseButton")->onClick.AddListener([manager] { manager->ClaimNormal(); });
  // The back key closes it as the close button does (a plain claim), but a stray tap beside the card
  // must not give up the doubling advert for the player.
  card.dismissal->closeOnBackdropTap = false;
  auto* popup = card.root->AddComponent<OffLinePopup>();
  popup->txtAwayTime = Label("OfflineAwayText", card.card, "", 46, kCentre, {0, 200}, {820, 70}, kText);
  popup->txtAwayNote = Label("OfflineInfo", card.card, "", 38, kCentre, {0, 130}, {820, 60}, kMuted);
  popup->txtOfflineExp = Label("OfflineExpText", card.card, "", 52, kCentre, {0, 30}, {820, 90}, kWarm,
                               ombrix::TextAnchor::MiddleCenter, true);
  popup->txtDoubleExp = Label("OfflineDoubleText", card.card, "", 40, kCentre, {0, -70}, {820, 70}, kText);
  popup->claimButtons = {
      CloseButtonOf(card, "OfflineCloseButton"),
      MakeButton("OfflineClaimButton", card.card, TextKey("offline.claim_button"), {0.5f, 0}, {-200, 120}, {320, 120},
                 [manager] { manager->ClaimNormal(); }, kMuted),
      // The popup writes this caption itself: it says so while the advert's reward is being confirmed.
      MakeButton("OfflineDoubleButton", card.card, StringTable::Get(OffLinePopup::DOUBLE_CAPTION), {0.5f, 0},
                 {200, 120}, {360, 120}, [manager] { manager->OnClick_DoubleOfflineExp(); }, kWarm)};
  popup->btnDouble = popup->claimButtons.back();
  manager->offlinePanel = card.root;
  return popup;
}

QiyuanPanel* BuildQiyuanPanel(GameObject* canvas) {
  Card card = MakeCard("QiyuanPanel", canvas, TextKey("pray.title"), {940, 900}, "QiyuanCloseButton", nullptr);
  auto* panel = card.root->AddComponent<QiyuanPanel>();
  CloseButtonOf(card, "QiyuanCloseButton")->onClick.AddListener([panel] { panel->ClosePanel_OnClick(); });
  Label("QiyuanInfo", card.card, TextKey("pray.info"), 40, kCentre, {0, 170}, {840, 140}, kText);
  panel->txtRemainCount = Label("QiyuanRemainCount", card.card, "", 44, kCentre, {0, 20}, {820, 70}, kText);
  panel->txtBuffTime = Label("QiyuanBuffTime", card.card, "", 44, kCentre, {0, -70}, {820, 70}, kWarm);
  // At 0 left (or while an advert shows) the button turns grey; a press still reaches OnClickPray, which
  // tells why.
  panel->btnPray = MakeButton("QiyuanPrayButton", card.card, StringTable::Get(QiyuanPanel::PRAY_CAPTION), {0.5f, 0},
                              {0, 120}, {420, 120}, [panel] { panel->OnClickPray(); }, kWarm);
  panel->btnPray->onRefusedClick.AddListener([panel] { panel->OnClickPray(); });
  return panel;
}

}  // namespace

RewardFeatures AddRewardFeatures(GameObject* canvas, GameObject* praySlot) {
  RewardFeatures features;
  features.adManager = GameObject::Create("AdManager")->AddComponent<AdManager>();
  features.offLineManager = GameObject::Create("OffLineManager")->AddComponent<OffLineManager>();
  features.qiyuanPanel = BuildQiyuanPanel(canvas);
  features.offLinePopup = BuildOffLinePopup(canvas, features.offLineManager);
  if (praySlot) {
    QiyuanPanel* panel = features.qiyuanPanel;
    ombrix::Button* button = MakeButton("PrayButton", praySlot, TextKey("pray.open_button"), kCentre, {0, 0}, {170, 170},
                                        [panel] { panel->OpenPanel_OnClick(); }, kWarm, 52);
    button->GetComponent<ombrix::RectTransform>()->Stretch();
  }
  return features;
}

void WireRewardFeatures(const RewardFeatures& features, GameManager* game) {
  game->AdManager = features.adManager;
  game->OffLineManager = features.offLineManager;
}

}  // namespace dreamweave
