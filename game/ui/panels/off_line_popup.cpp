// The offline popup's amounts.
#include "game/ui/panels/off_line_popup.h"

#include "game/format/checked_math.h"
#include "game/format/text_format.h"
#include "game/managers/ad_manager.h"
#include "game/managers/off_line_manager.h"
#include "ombrix/core/game_object.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"

namespace dreamweave {

using ombrix::StringTable;

void OffLinePopup::Awake() { language_ = ombrix::LanguageListener([this] { ShowTexts(); }); }

void OffLinePopup::OnDestroy() { language_.Stop(); }

// Rewriting every frame lets the amounts, buttons and caption follow the manager and the advert
// without either having to notify the popup.
void OffLinePopup::Update() { ShowTexts(); }

// Both the language listener and Update come here. Without a manager everything keeps its last
// state, the buttons included.
void OffLinePopup::ShowTexts() {
  auto* manager = OffLineManager::Instance();
  if (!manager) return;
  const std::int64_t pending = manager->PendingOfflineExp();
  const std::int64_t away = manager->OfflineSeconds();
  if (txtAwayTime) txtAwayTime->set_text(FormatText(StringTable::Get("offline.away_time"), FormatDuration(away)));
  // The cap note needs a strictly longer absence: one of exactly the maximum lost nothing and gets
  // the ordinary note.
  if (txtAwayNote)
    txtAwayNote->set_text(away > manager->MaxOfflineSeconds()
                              ? FormatText(StringTable::Get("offline.capped_note"),
                                           FormatDuration(manager->MaxOfflineSeconds()))
                              : StringTable::Get("offline.fighting_note"));
  if (txtOfflineExp) txtOfflineExp->set_text(FormatText(StringTable::Get("offline.exp_gained"), FormatCount(pending)));
  // The doubled amount is pending plus itself, held at the 64-bit limit where a plain sum would
  // overflow.
  if (txtDoubleExp)
    txtDoubleExp->set_text(
        FormatText(StringTable::Get("offline.double_exp"), FormatCount(SaturatingAdd(pending, pending))));
  const auto* ads = AdManager::Instance();
  // Entries are used without a null check, so the list must hold real buttons only. With no advert
  // manager they stay pressable.
  for (auto* button : claimButtons) button->set_interactable(!(ads && ads->IsShowingAd()));
  // The caption is looked up among the button's children on each call; a button without a text is
  // left alone.
  if (btnDouble)
    if (auto* caption = btnDouble->gameObject()->GetComponentInChildren<ombrix::Text>())
      caption->set_text(
          StringTable::Get(ads && ads->IsConfirmingReward() ? AdManager::LABEL_CONFIRMING : DOUBLE_CAPTION));
}

}  // namespace dreamweave
