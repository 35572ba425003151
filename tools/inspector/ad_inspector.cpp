// The inspector panel: its construction (a top card with a header, a scrolling list of rows and the
// scene's action buttons), the F2 toggle, and the rows made from the layer's inspection. Sizes are
// canvas units of the 1080 x 1920 reference screen.
#include "tools/inspector/ad_inspector.h"

#include <fmt/format.h>

#include <algorithm>

#include "ombrix/core/game_object.h"
#include "ombrix/core/keyboard.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/dismissible.h"
#include "ombrix/ui/layout.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/scroll_rect.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/ui_builders.h"
#include "tools/inspector/debug_palette.h"
#include "velmora/velmora_ad_inspection.h"

namespace dreamweave::tools {

using ombrix::Color;
using ombrix::GameObject;
using ombrix::RectTransform;
using ombrix::TextAnchor;
using velmora::VelmoraAdLayerInspection;

namespace {

using namespace debug_palette;
// Canvas units. Build adds a 24-unit margin above, so the panel spans from 24 to 1304 below the
// top of the screen.
constexpr float kPanelHeight = 1280;
constexpr int kRowFontSize = 30;
constexpr float kStatusHeight = 76;

// Get-or-add means repeated calls on one object adjust the same element, which lets Build override
// sizes that AddButton has already set.
ombrix::LayoutElement* Element(GameObject* object) { return ombrix::GetOrAddComponent<ombrix::LayoutElement>(object); }

// The group controls its children's sizes but never forces extra height on them, so a child gets
// spare height only by asking for it through its layout element, as the list in Build does.
template <class Group>
Group* AddGroup(GameObject* object, ombrix::RectOffset padding, float spacing, bool expandWidth) {
  auto* group = object->AddComponent<Group>();
  group->set_padding(padding);
  group->set_spacing(spacing);
  group->set_childAlignment(TextAnchor::UpperLeft);
  group->SetChildControl(true, true);
  group->SetChildForceExpand(expandWidth, false);
  return group;
}

ombrix::Image* AddImage(GameObject* object, Color color, bool raycast) {
  return ombrix::AddBox(object, color, ombrix::Image::Shape::RoundedRectangle, 18, raycast);
}

ombrix::Text* AddText(GameObject* object, const std::string& value, int size, Color color, bool bold,
                      TextAnchor alignment = TextAnchor::UpperLeft) {
  return ombrix::AddLabel(object, value, size, color, alignment, bold, ombrix::HorizontalWrapMode::Wrap);
}

GameObject* Child(const std::string& name, GameObject* parent) {
  GameObject* object = ombrix::CreateUiObject(name, parent);
  ombrix::EnsureRectTransform(object);
  return object;
}

// Makes a button that shares a row's width equally with its siblings through flexible width 1; a
// caller wanting a fixed width resets that on the button's object afterwards. The caption is a
// child of its own, inset by 8 units on each side of the face.
ombrix::Button* AddButton(const std::string& name, GameObject* parent, const std::string& caption,
                          std::function<void()> onClick) {
  GameObject* object = Child(name, parent);
  Element(object)->set_minHeight(88);
  Element(object)->set_flexibleWidth(1);
  auto* face = AddImage(object, kButton, true);
  auto* button = object->AddComponent<ombrix::Button>();
  button->set_targetGraphic(face);
  button->onClick.AddListener(std::move(onClick));
  GameObject* label = Child(name + "Label", object);
  ombrix::EnsureRectTransform(label)->Stretch(8, 8, 8, 8);
  AddText(label, caption, 28, kText, true, TextAnchor::MiddleCenter);
  return button;
}

std::string Seconds(double time) { return fmt::format("{:.2f} s", time); }

// The separator goes in front of each pair but the first, so two settings read "a=1   b=2" with
// nothing trailing.
std::string ConfigLine(const VelmoraAdLayerInspection& inspection) {
  std::string line;
  for (const auto& [name, value] : inspection.Config) line += (line.empty() ? "" : "   ") + name + "=" + value;
  return line.empty() ? "No configuration applied." : line;
}

// Gives one indented line per event, oldest drop count first. With 3 events dropped and a "show"
// left at 1.5 the result is "  … 3 earlier events", then "  1.50 s  show". An advert without
// events gets a single line that depends on whether it was shown.
std::string EventLines(const velmora::VelmoraAdInspectionEntry& ad) {
  if (ad.Events.empty()) return ad.Shown ? "  no events yet" : "  never shown";
  std::string lines;
  if (ad.EarlierEventsDropped) lines = fmt::format("  … {} earlier events\n", ad.EarlierEventsDropped);
  for (const auto& event : ad.Events) {
    lines += "  " + Seconds(event.Time) + "  " + event.Name;
    if (!event.Details.empty()) lines += "  " + event.Details;
    lines += "\n";
  }
  // Removes the last newline, which would otherwise add an empty line to the row. The string can't
  // be empty here, because the early return leaves at least one event for the loop.
  lines.pop_back();
  return lines;
}

}  // namespace

// The component sits on the canvas root while Build puts everything visible in a child panel, so
// closing the panel leaves the root, and with it Update, active.
AdInspector* AdInspector::Install(std::vector<AdInspectorAction> actions) {
  GameObject* root = ombrix::CreateUiObject(ObjectName, nullptr);
  ombrix::AddScreenCanvas(root, {1080, 1920}, kSortingOrder);
  auto* inspector = root->AddComponent<AdInspector>();
  inspector->Build(std::move(actions));
  return inspector;
}

// Builds the fixed parts once and leaves the panel closed. No rows are made here; RowText adds
// them under rowsParent_ when a refresh first needs them.
void AdInspector::Build(std::vector<AdInspectorAction> actions) {
  panel_ = Child("AdInspectorPanel", gameObject());
  auto* rect = panel_->GetComponent<RectTransform>();
  // Anchored across the top edge, so the offsets are margins: 24 at each side and above, with the
  // bottom at -24 - 1280 = -1304. On the 1080-wide reference the panel is 1032 wide.
  rect->set_anchorMin({0, 1});
  rect->set_anchorMax({1, 1});
  rect->set_pivot({0.5f, 1});
  rect->set_offsetMin({24, -24 - kPanelHeight});
  rect->set_offsetMax({-24, -24});
  AddImage(panel_, kCard, true);  // takes the taps that land on the panel
  AddGroup<ombrix::VerticalLayoutGroup>(panel_, {28, 28, 24, 24}, 16, true);

  GameObject* header = Child("AdInspectorHeader", panel_);
  Element(header)->set_minHeight(80);
  AddGroup<ombrix::HorizontalLayoutGroup>(header, {0, 0, 0, 0}, 16, false);
  GameObject* title = Child("AdInspectorTitle", header);
  Element(title)->set_flexibleWidth(1);
  AddText(title, "Advert inspector  (F2 closes)", 40, kAccent, true, TextAnchor::MiddleLeft);
  auto* close = AddButton("AdInspectorClose", header, "Close", [this] { SetOpen(false); });
  // The back key closes it like any card over the screen; a tap on the panel itself does not.
  auto* dismissible = panel_->AddComponent<ombrix::Dismissible>();
  dismissible->closeButton = close;
  dismissible->closeOnBackdropTap = false;
  // Undoes the flexible width AddButton gave, so that the title takes the header's spare width and
  // the button keeps its 180.
  Element(close->gameObject())->set_flexibleWidth(0);
  Element(close->gameObject())->set_minWidth(180);

  GameObject* list = Child("AdInspectorList", panel_);
  // The only child of the panel with flexible height, so it takes what the header, buttons and
  // status leave.
  Element(list)->set_flexibleHeight(1);
  AddImage(list, kListBack, true);
  auto* viewport = ombrix::EnsureRectTransform(Child("Viewport", list));
  viewport->Stretch(16, 16, 16, 16);
  viewport->gameObject()->AddComponent<ombrix::RectMask2D>();
  auto* content = ombrix::EnsureRectTransform(Child("Content", viewport->gameObject()));
  // Pinned to the viewport's top edge at the viewport's width; the fitter below sets the height
  // from the rows, so the list grows downwards as rows are added.
  content->set_anchorMin({0, 1});
  content->set_anchorMax({1, 1});
  content->set_pivot({0.5f, 1});
  content->set_sizeDelta({0, 0});
  AddGroup<ombrix::VerticalLayoutGroup>(content->gameObject(), {4, 4, 4, 24}, 10, true);
  content->gameObject()->AddComponent<ombrix::ContentSizeFitter>()->verticalFit =
      ombrix::ContentSizeFitter::FitMode::PreferredSize;
  rowsParent_ = content->gameObject();
  auto* scroll = list->AddComponent<ombrix::ScrollRect>();
  scroll->horizontal = false;
  scroll->set_viewport(viewport);
  scroll->set_content(content);
  scroll->scrollSensitivity = 40;

  // Without actions there is no status line and status_ stays unset, which is why SetOpen checks
  // it. Press needs no check, since only the buttons made here call it.
  if (!actions.empty()) {
    GameObject* row = Child("AdInspectorActions", panel_);
    AddGroup<ombrix::HorizontalLayoutGroup>(row, {0, 0, 0, 0}, 16, true);
    // Each callback holds its own copy of the action, because the vector is gone once Build
    // returns.
    for (auto& action : actions)
      AddButton(action.buttonName, row, action.caption, [this, action] { Press(action); });
    GameObject* status = Child("AdInspectorStatus", panel_);
    status_ = AddText(status, "", 28, kMuted, false);
    // Two lines whatever it says, so that a longer answer does not push the buttons up.
    Element(status)->set_minHeight(kStatusHeight);
    Element(status)->set_preferredHeight(kStatusHeight);
  }
  panel_->SetActive(false);
}

bool AdInspector::isOpen() const { return panel_ && panel_->activeSelf(); }

// Does nothing before Build or when the state would not change. Either change drops a pending
// confirmation, so a question asked before closing can't be answered by the first press after
// reopening. Opening refreshes at once, so the panel doesn't appear with old rows.
void AdInspector::SetOpen(bool open) {
  if (!panel_ || open == isOpen()) return;
  panel_->SetActive(open);
  armed_.clear();
  if (status_ && !open) status_->set_text("");
  if (open) Refresh();
}

// An action with a confirm text needs two presses in a row: the first stores its button name and
// shows the question, the second runs it. Pressing another button in between re-arms or disarms,
// so the first one asks again. Button names must therefore differ between actions.
void AdInspector::Press(const AdInspectorAction& action) {
  if (!action.confirm.empty() && armed_ != action.buttonName) {
    armed_ = action.buttonName;
    status_->set_text(action.confirm);
    return;
  }
  // Disarmed before running, so that each further run asks for confirmation anew.
  armed_.clear();
  status_->set_text(action.run());
}

// The else matters: SetOpen has already refreshed in the frame that opens the panel. While closed,
// no inspection is taken.
void AdInspector::Update() {
  if (ombrix::Keyboard::GetKeyDown(ombrix::KeyCode::F2)) SetOpen(!isOpen());
  else if (isOpen()) Refresh();
}

// Rebuilds the whole list from a fresh snapshot and leaves it to ShowRows to find what changed.
// One loading and one loaded advert with no failures give 7 rows: three for the layer, the adverts
// heading, one for the first and two for the second.
void AdInspector::Refresh() {
  VelmoraAdLayerInspection inspection = velmora::InspectVelmoraAdLayer();
  std::vector<Row> rows;
  std::string init = "Initialisation: " + std::string(velmora::ToString(inspection.InitState));
  if (!inspection.LastInitAnswer.empty()) init += "  —  " + inspection.LastInitAnswer;
  rows.push_back({"Layer", RowStyle::Heading});
  rows.push_back({init, RowStyle::Body});
  rows.push_back({ConfigLine(inspection), RowStyle::Muted});

  rows.push_back({fmt::format("Adverts ({})", inspection.Ads.size()), RowStyle::Heading});
  if (inspection.Ads.empty()) rows.push_back({"No advert is loading or loaded.", RowStyle::Muted});
  // In the order they were made, so that a row stays in its place however the loads' answers were timed;
  // an advert its owner let go stays a while, greyed, as it was then, with its last events.
  for (const auto& ad : inspection.Ads) {
    const bool loading = ad.State == velmora::VelmoraAdInspectionState::Loading;
    rows.push_back({fmt::format("{} · slot {} · {}{} · {} {}", velmora::ToString(ad.Kind), ad.SlotId,
                                velmora::ToString(ad.State), ad.Released ? " · let go" : "",
                                loading ? "asked at" : "loaded at", Seconds(ad.LoadTime)),
                    ad.Released ? RowStyle::Muted : RowStyle::Body});
    // A loading advert has no such row. For the others, id and events share one multi-line text,
    // so new events make this row taller without shifting the index of later rows.
    if (!loading) rows.push_back({"  id " + ad.HandleId + "\n" + EventLines(ad), RowStyle::Muted});
  }

  if (!inspection.RecentLoadFailures.empty()) rows.push_back({"Failed loads", RowStyle::Heading});
  for (const auto& failure : inspection.RecentLoadFailures)
    rows.push_back({fmt::format("{} · {} · slot {} · {}: {}", Seconds(failure.Time), velmora::ToString(failure.Kind),
                                failure.SlotId, failure.Code, failure.Message),
                    RowStyle::Warning});
  ShowRows(rows);
}

void AdInspector::ShowRows(const std::vector<Row>& rows) {
  // Indexed by the numeric value of RowStyle, so the order here must follow that enum's.
  static constexpr Color kColors[] = {kAccent, kText, kMuted, kWarning};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ombrix::Text* text = RowText(i);
    // Setting only what changed keeps a still panel from redrawing.
    if (text->text() != rows[i].text) text->set_text(rows[i].text);
    const Color color = kColors[static_cast<int>(rows[i].style)];
    if (!(text->color() == color)) text->set_color(color);
    // Rows are matched to texts by position alone, so a text that was a heading may now be a body
    // line; colour and weight are therefore compared each time along with the words.
    const auto style = rows[i].style == RowStyle::Heading ? ombrix::FontStyle::Bold : ombrix::FontStyle::Normal;
    if (text->fontStyle() != style) text->set_fontStyle(style);
    if (!text->gameObject()->activeSelf()) text->gameObject()->SetActive(true);
  }
  // Surplus rows are hidden and kept for reuse. Going from 7 rows to 5 hides indexes 5 and 6, and
  // the activation above brings them back when the list grows again.
  for (std::size_t i = rows.size(); i < rows_.size(); ++i)
    if (rows_[i]->gameObject()->activeSelf()) rows_[i]->gameObject()->SetActive(false);
}

// Grows the pool up to the index asked for and never shrinks it. The look given here is
// provisional, as ShowRows sets the row's style right after.
ombrix::Text* AdInspector::RowText(std::size_t index) {
  while (rows_.size() <= index) {
    GameObject* row = Child("AdInspectorRow" + std::to_string(rows_.size()), rowsParent_);
    rows_.push_back(AddText(row, "", kRowFontSize, kText, false));
  }
  return rows_[index];
}

// Returns the rows of the last refresh from top to bottom, leaving out the hidden spares. It looks
// at each row's own flag and not the panel's, so a closed panel still yields its last rows.
std::vector<std::string> AdInspector::RowTexts() const {
  std::vector<std::string> texts;
  for (const auto* row : rows_)
    if (row->gameObject()->activeSelf()) texts.push_back(row->text());
  return texts;
}

}  // namespace dreamweave::tools
