// The advert inspector: a panel drawn above everything else that F2 opens and closes, showing what the
// advertising layer's inspection reads (initialisation, configuration with the key masked, every advert
// with its state and timed events, failed loads), refreshed every frame while open. A scene may add
// debugging actions of its own as buttons under the list. Built in code; relies on the ombrix UI layer.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ombrix/core/component.h"
#include "ombrix/ui/text.h"

namespace dreamweave::tools {

// A button under the list. `run` answers the line the panel shows after it (what happened). An action
// with a `confirm` line asks first: its first press shows that line, and only a second press in a row
// runs it.
struct AdInspectorAction {
  std::string buttonName;
  std::string caption;
  std::function<std::string()> run;
  std::string confirm;
};

// Lives on the root object "AdInspector" of the scene that installed it. Main thread.
class AdInspector final : public ombrix::Component {
 public:
  static constexpr const char* ObjectName = "AdInspector";
  // Above every canvas of the game and the demo, and above the desktop's simulated advert (30000).
  static constexpr int kSortingOrder = 32000;

  // Creates the (closed) panel in the current scene with the given actions.
  static AdInspector* Install(std::vector<AdInspectorAction> actions = {});

  bool isOpen() const;
  void SetOpen(bool open);
  // The rows shown now, in order (for tests and automation that read the panel).
  std::vector<std::string> RowTexts() const;

 protected:
  void Update() override;

 private:
  enum class RowStyle { Heading, Body, Muted, Warning };
  struct Row {
    std::string text;
    RowStyle style;
  };
  void Build(std::vector<AdInspectorAction> actions);
  void Press(const AdInspectorAction& action);
  void Refresh();
  void ShowRows(const std::vector<Row>& rows);
  ombrix::Text* RowText(std::size_t index);

  ombrix::GameObject* panel_ = nullptr;
  ombrix::GameObject* rowsParent_ = nullptr;
  ombrix::Text* status_ = nullptr;
  std::vector<ombrix::Text*> rows_;
  std::string armed_;  // the action whose confirmation is showing
};

}  // namespace dreamweave::tools
