// The pray panel: today's remaining pray adverts and the buff time left, and the control that shows a
// pray advert whose verified reward adds an hour of buff. A scene component on the panel's own object.
// Its texts are in the player's language. Main thread. Relies on GameManager (day bookkeeping), AdManager,
// SaveManager and ombrix StringTable.
#pragma once
#include <string>

#include "ombrix/core/component.h"
#include "ombrix/core/string_table.h"

namespace ombrix {
class Button;
class Text;
}  // namespace ombrix

namespace dreamweave {

class QiyuanPanel : public ombrix::Component {
 public:
  static constexpr float BUFF_SECONDS_PER_AD = 3600.0f;
  static constexpr const char* PRAY_CAPTION = "pray.watch_button";  // a key of the language tables

  ombrix::Text* txtRemainCount = nullptr;
  ombrix::Text* txtBuffTime = nullptr;
  // Optional: disabled once today's adverts are used up or while an advert shows; its caption (the
  // button's text) says so while the advert's reward is being confirmed.
  ombrix::Button* btnPray = nullptr;

  // Requests a fresh pray advert, shows the panel and runs the day check.
  void OpenPanel_OnClick();
  void ClosePanel_OnClick();
  bool CanWatchPrayAd();
  // Within the daily limit: shows the pray advert and closes the panel; beyond it, says so on the toast.
  void OnClickPray();
  // "HH:MM:SS" of whole hours, minutes and seconds, each at least two digits.
  static std::string SecondToHMS(float second);
  // The buff's time left as every screen shows it: "契约buff剩余：HH:MM:SS" ("Pact buff: HH:MM:SS left"),
  // or "当前无祈愿buff" at 0 or less.
  static std::string BuffTimeText(float second);
  // The reward of one verified pray advert: counts it and adds an hour of buff.
  static void PrayReward();

  // Both labels and the pray button's state as the record and the advert on screen have them now.
  void ShowTexts();

 protected:
  // Rewrites the texts after each change of language.
  void Awake() override;
  // While open: the texts follow the record and the advert on screen.
  void Update() override;
  void OnDestroy() override;

 private:
  ombrix::LanguageListener language_;
};

}  // namespace dreamweave
