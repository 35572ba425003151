// The offline reward popup's content: the experience waiting from the time away and what the doubling
// advert would give. A scene component on the popup's object (the offline manager's offlinePanel), which
// the manager shows and hides. Main thread. Relies on OffLineManager.
#pragma once
#include "ombrix/core/component.h"

namespace ombrix {
class Text;
}

namespace dreamweave {

class OffLinePopup : public ombrix::Component {
 public:
  ombrix::Text* txtOfflineExp = nullptr;
  ombrix::Text* txtDoubleExp = nullptr;

 protected:
  // While shown: the amounts follow the manager's pending experience.
  void Update() override;
};

}  // namespace dreamweave
