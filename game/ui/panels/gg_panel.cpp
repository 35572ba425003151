// Gift code redemption.
#include "game/ui/panels/gg_panel.h"

#include "game/format/text_format.h"
#include "game/managers/save_manager.h"
#include "game/settings/deployment_settings.h"
#include "game/ui/panels/toast_label.h"
#include "ombrix/core/log.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/text.h"

namespace dreamweave {
namespace {

// Changes the ASCII letters a to z only, whatever the locale; all other bytes pass through
// unchanged.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

// OnSubmitClick upper-cases the player's input but compares this value as it is returned, so a
// code matches only if it is set without lower-case ASCII letters.
const std::string& GGPanel::RightCode() const { return DeploymentSettings::GiftCode(); }

// The input controls and the redeemed notice exclude each other: one flag drives both, and each
// object is optional.
void GGPanel::ApplyRedeemedState(bool used) {
  if (inputField) inputField->gameObject()->SetActive(!used);
  if (btn) btn->SetActive(!used);
  if (hasObj) hasObj->SetActive(used);
}

void GGPanel::Open_OnClick() {
  auto* save = SaveManager::Inst();
  // Without a save the panel opens as not redeemed; a submit then returns before it does anything.
  ApplyRedeemedState(save && save->saveData().hasUsedGiftCode);
  _reasonKey.clear();  // an old reason would read as the answer to nothing
  if (txtReason) txtReason->set_text("");
  gameObject()->SetActive(true);
}

void GGPanel::Close_OnClick() {
  gameObject()->SetActive(false);
  ClearInput();
}

void GGPanel::OnCloseClick() {
  ClearInput();
  gameObject()->SetActive(false);
}

// The order of the checks decides the message: a redeemed record answers first, even to an empty
// field, and only then is the code looked at. Every answer except the one to an empty code ends by
// clearing the field.
void GGPanel::OnSubmitClick() {
  if (!inputField) {
    ombrix::Log::Error("inputField 没有赋值！");
    return;
  }
  auto* save = SaveManager::Inst();
  if (!save) return;
  SaveData& record = save->saveData();
  // Input methods type full-width and no-break spaces too: every Unicode white space is trimmed.
  const std::string code(TrimWhiteSpace(inputField->text()));
  if (record.hasUsedGiftCode) {
    ShowToast("gift.already_redeemed");
  } else if (code.empty()) {
    ShowToast("gift.enter_code");
    return;  // the blank text stays
  } else if (Upper(code) == RightCode()) {
    record.hasUsedGiftCode = true;
    // Assigned, not added, so the bonus is exactly this percentage whatever the field held. It is
    // set together with the flag before the one save, so both go into the same write.
    record.expAddPercent = GIFT_EXP_PERCENT;
    save->Save();
    ApplyRedeemedState(true);
    ShowToast("gift.accepted");
  } else {
    ShowToast("gift.wrong_code");
  }
  ClearInput();
}

void GGPanel::ClearInput() {
  if (inputField) inputField->set_text("");
}

void GGPanel::ShowToast(const std::string& key) {
  ombrix::Log::Info("口令提示：" + ombrix::StringTable::Default(key));
  // The key is kept instead of the finished text, so that ShowReason can look the message up again
  // when the language changes.
  _reasonKey = key;
  ShowReason();
}

void GGPanel::ShowReason() {
  // An empty key means that nothing has been submitted since the panel opened; a change of
  // language then leaves the line blank.
  if (txtReason && !_reasonKey.empty())
    txtReason->set_text(ToastLabel::WithoutEmoji(ombrix::StringTable::Get(_reasonKey)));
}

void GGPanel::Awake() {
  if (!language_.listening()) language_ = ombrix::LanguageListener([this] { ShowReason(); });
}

void GGPanel::OnDestroy() { language_.Stop(); }

}  // namespace dreamweave
