// Following the save manager's failure streak.
#include "game/ui/save_problem_notice.h"

#include "game/managers/save_manager.h"
#include "game/ui/panels/toast_label.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/text.h"

namespace dreamweave {

// Polls the save manager's problem text every frame and touches the toast, label and face only
// when it differs from the text last shown.
void SaveProblemNotice::Update() {
  auto* save = SaveManager::Inst();
  if (!save) return;
  std::string problem = save->SavingProblem();
  if (problem == _shown) return;
  // _shown starts empty and equal texts returned above, so an empty problem here means that one
  // was on display until now.
  if (problem.empty()) ToastLabel::Post(ombrix::StringTable::Get(kRecovered));
  _shown = std::move(problem);
  if (label) label->set_text(_shown);
  if (face) face->SetActive(!_shown.empty());
}

}  // namespace dreamweave
