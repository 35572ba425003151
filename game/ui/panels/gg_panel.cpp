// Gift code redemption.
#include "game/ui/panels/gg_panel.h"

#include "game/format/text_format.h"
#include "game/managers/save_manager.h"
#include "game/settings/deployment_settings.h"
#include "game/ui/panels/toast_label.h"
#include "ombrix/core/log.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/text.h"

namespace dreamweave {
namespace {

std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

}  // namespace

const std::string& GGPanel::RightCode() const { return DeploymentSettings::GiftCode(); }

void GGPanel::ApplyRedeemedState(bool used) {
  if (inputField) inputField->gameObject()->SetActive(!used);
  if (btn) btn->SetActive(!used);
  if (hasObj) hasObj->SetActive(used);
}

void GGPanel::Open_OnClick() {
  auto* save = SaveManager::Inst();
  ApplyRedeemedState(save && save->saveData().hasUsedGiftCode);
  if (txtReason) txtReason->set_text("");  // an old reason would read as the answer to nothing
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
    ShowToast("该彩蛋口令已经领取过！");
  } else if (code.empty()) {
    ShowToast("请输入口令");
    return;  // the blank text stays
  } else if (Upper(code) == RightCode()) {
    record.hasUsedGiftCode = true;
    record.expAddPercent = GIFT_EXP_PERCENT;
    save->Save();
    ApplyRedeemedState(true);
    ShowToast("🎉口令正确！获得杀怪经验+20%加成！");
  } else {
    ShowToast("口令错误，请重新输入");
  }
  ClearInput();
}

void GGPanel::ClearInput() {
  if (inputField) inputField->set_text("");
}

void GGPanel::ShowToast(const std::string& msg) {
  ombrix::Log::Info("口令提示：" + msg);
  if (txtReason) txtReason->set_text(ToastLabel::WithoutEmoji(msg));
}

}  // namespace dreamweave
