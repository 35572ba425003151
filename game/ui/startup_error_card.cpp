// The start-up error page, on the 1080 × 1920 reference canvas.
#include "game/ui/startup_error_card.h"

#include "game/ui/ui_kit.h"
#include "ombrix/core/application.h"
#include "ombrix/core/string_table.h"

namespace dreamweave {

using namespace ui_kit;

// Builds a full-canvas page with a centred card, joins the problems into one text with a line
// break between them, and returns the page's root.
ombrix::GameObject* BuildStartupErrorCard(ombrix::GameObject* canvas, const std::vector<std::string>& problems) {
  ombrix::GameObject* root = ombrix::CreateUiObject("StartupErrorCard", canvas);
  ombrix::EnsureRectTransform(root)->Stretch();
  Cover("StartupErrorPage", root, kPage, /*raycast=*/true);
  ombrix::GameObject* card =
      Box("StartupErrorCardFace", root, {0.5f, 0.5f}, {0, 0}, {940, 900}, kPanel, ombrix::Image::Shape::RoundedRectangle, 36,
          true)->gameObject();
  Label("StartupErrorTitle", card, ombrix::TextKey("start.error_title"), 64, {0.5f, 1}, {0, -90}, {840, 100}, kRed,
        ombrix::TextAnchor::MiddleCenter, true);
  std::string tables;
  // The break goes in front of a problem once there is text before it: "a" and "b" become "a\nb",
  // with no trailing break.
  for (const std::string& problem : problems) tables += (tables.empty() ? "" : "\n") + problem;
  // With no problems given, a general text stands in. It is read once here as a plain string,
  // unlike the TextKey captions, which follow the language.
  if (tables.empty()) tables = ombrix::StringTable::Get("start.data_tables");
  Label("StartupErrorBody", card, ombrix::TextKey("start.error_body"), 40, {0.5f, 0.5f}, {0, 220}, {840, 70}, kText);
  // Two tables of two lines each: the file, and what is wrong with it.
  Label("StartupErrorTables", card, tables, 40, {0.5f, 0.5f}, {0, 60}, {840, 220}, kWarm);
  // Centred at -150 and 140 high, this box spans -80 to -220, clear of the tables' box, which ends
  // at -50.
  Label("StartupErrorAdvice", card, ombrix::TextKey("start.error_advice"), 40, {0.5f, 0.5f}, {0, -150},
        {840, 140}, kMuted);
  MakeButton("StartupQuitButton", card, ombrix::TextKey("start.error_quit"), {0.5f, 0}, {0, 120}, {360, 120},
             [] { ombrix::Application::Quit(); }, kMuted);
  return root;
}

}  // namespace dreamweave
