// The offline popup's amounts.
#include "game/ui/panels/off_line_popup.h"

#include "game/format/checked_math.h"
#include "game/format/text_format.h"
#include "game/managers/ad_manager.h"
#include "game/managers/off_line_manager.h"
#include "ombrix/core/game_object.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"

namespace dreamweave {

void OffLinePopup::Update() {
  auto* manager = OffLineManager::Instance();
  if (!manager) return;
  const std::int64_t pending = manager->PendingOfflineExp();
  const std::int64_t away = manager->OfflineSeconds();
  if (txtAwayTime) txtAwayTime->set_text("你离开了" + FormatDuration(away));
  if (txtAwayNote)
    txtAwayNote->set_text(away > manager->MaxOfflineSeconds()
                              ? FormatText("离线收益最多计算{0}", FormatDuration(manager->MaxOfflineSeconds()))
                              : std::string("离线期间，你的角色仍在战斗"));
  if (txtOfflineExp) txtOfflineExp->set_text(FormatText("离线期间获得经验：{0}", pending));
  if (txtDoubleExp) txtDoubleExp->set_text(FormatText("观看广告可领取双倍：{0}", SaturatingAdd(pending, pending)));
  const auto* ads = AdManager::Instance();
  for (auto* button : claimButtons) button->set_interactable(!(ads && ads->IsShowingAd()));
  if (btnDouble)
    if (auto* caption = btnDouble->gameObject()->GetComponentInChildren<ombrix::Text>())
      caption->set_text(ads && ads->IsConfirmingReward() ? AdManager::LABEL_CONFIRMING : DOUBLE_CAPTION);
}

}  // namespace dreamweave
