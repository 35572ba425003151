// The demo controller's interface, built in code: the canvas and safe area, the scrolling page of
// sections, the control builders, the floating log panel with its collapse and drag, and the font.
// Sizes are canvas units of the 1080 x 1920 reference screen.
#include <algorithm>
#include <filesystem>

#include "demo/velmora_demo_controller.h"
#include "ombrix/core/log.h"
#include "ombrix/core/resources.h"
#include "ombrix/core/screen.h"
#include "ombrix/core/string_table.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/event_trigger.h"
#include "ombrix/ui/input_field.h"
#include "ombrix/ui/layout.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/scroll_rect.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/ui_builders.h"
#include "tools/inspector/debug_palette.h"

namespace dreamweave::demo {

using ombrix::Caption;
using ombrix::Color;
using ombrix::FontStyle;
using ombrix::GameObject;
using ombrix::RectTransform;
using ombrix::TextAnchor;
using ombrix::TextKey;
using ombrix::Vector2;

namespace {

using namespace tools::debug_palette;
// Path below the resource root, without an extension; ResolveUIFont tries .ttf and then .otf on
// it.
constexpr const char* kFontResource = "VelmoraAdFonts/NotoSansSC-Regular";

// A named UI object under parent, anchored to its top edge (the default placement of every builder).
RectTransform* NewTopAnchored(const std::string& name, GameObject* parent) {
  auto* rect = ombrix::EnsureRectTransform(ombrix::CreateUiObject(name, parent));
  rect->set_anchorMin({0, 1});
  rect->set_anchorMax({1, 1});
  rect->set_pivot({0.5f, 1});
  rect->set_anchoredPosition({0, 0});
  // The anchors already span the parent's width, so a zero delta means full width and no height.
  // The height has to come from a layout group or from a size set later, and the pivot on the top
  // edge makes it grow downwards.
  rect->set_sizeDelta({0, 0});
  return rect;
}

// Fills the parent, less the same inset on each side, and keeps filling it when the parent is
// resized. Such a child adds nothing to the height of a parent that has no layout group, so that
// parent needs a size of its own.
RectTransform* NewStretched(const std::string& name, GameObject* parent, float inset = 0) {
  auto* rect = ombrix::EnsureRectTransform(ombrix::CreateUiObject(name, parent));
  rect->Stretch(inset, inset, inset, inset);
  return rect;
}

// Finds the object's layout element or adds one, so repeated calls on one object adjust the same
// element instead of stacking several.
ombrix::LayoutElement* Element(GameObject* object) { return ombrix::GetOrAddComponent<ombrix::LayoutElement>(object); }

// For labels stretched over an icon or a button: they claim no minimum height and no share of
// spare space, since their parent alone sets their size.
void ZeroLayout(GameObject* object) {
  auto* element = Element(object);
  element->set_flexibleWidth(0);
  element->set_flexibleHeight(0);
  element->set_minHeight(0);
}

// Adds a layout group that sizes its children's width and, unless told otherwise, their height.
// Forced expansion is on for the width only: spare width is shared among the children, while spare
// height goes to children that ask for it with a flexible height. Rows that need a child at its
// own width turn the expansion off afterwards.
template <class Group>
Group* AddGroup(GameObject* object, ombrix::RectOffset padding, float spacing, TextAnchor alignment,
                bool controlHeight = true) {
  auto* group = object->AddComponent<Group>();
  group->set_padding(padding);
  group->set_spacing(spacing);
  group->set_childAlignment(alignment);
  group->SetChildControl(true, controlHeight);
  group->SetChildForceExpand(true, false);
  return group;
}

// Replaces four state colours in a copy of base. The rest, such as the disabled colour and the
// multiplier, keep base's values, so callers pass the control's current block and change those
// fields afterwards.
ombrix::ColorBlock Colors(Color normal, Color highlighted, Color pressed, Color selected, ombrix::ColorBlock base) {
  base.normalColor = normal;
  base.highlightedColor = highlighted;
  base.pressedColor = pressed;
  base.selectedColor = selected;
  return base;
}

}  // namespace

// ---- screen ----

void VelmoraDemoController::SetupCanvas() {
  // Must come before the first AddImage call, which reads the sprite at that moment and leaves an
  // image without one if it is not there yet.
  EnsureRoundedSprite();
  ombrix::EnsureEventSystem();

  GameObject* canvasObject = ombrix::CreateUiObject("VelmoraDemoCanvas", nullptr);
  auto* canvas = ombrix::AddScreenCanvas(canvasObject, {1080, 1920}).canvas;
  canvas->renderMode = ombrix::Canvas::RenderMode::ScreenSpaceOverlay;
  canvas->pixelPerfect = true;
  canvasRect = canvasObject->GetComponent<RectTransform>();

  // Starts as the whole canvas; the ApplySafeArea call at the end narrows its anchors to the
  // usable part of the screen. The page and the log panel both hang below it, so both follow.
  safeAreaRect = NewStretched("SafeArea", canvasObject);

  RectTransform* scrollView = NewStretched("ScrollView", safeAreaRect->gameObject());
  // The log panel is a sibling of this rect, not a child, so resizing the page for a banner leaves
  // the panel's parent as it is.
  pageRect = scrollView;
  // The page's background takes pointer hits, so a drag that starts in the gaps between controls
  // has something to land on.
  AddImage(scrollView->gameObject(), kPage)->set_raycastTarget(true);
  auto* scroll = scrollView->gameObject()->AddComponent<ombrix::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  scroll->movementType = ombrix::ScrollRect::MovementType::Clamped;
  scroll->scrollSensitivity = 28;

  RectTransform* viewport = NewStretched("Viewport", scrollView->gameObject());
  viewport->set_pivot({0.5f, 0.5f});
  viewport->gameObject()->AddComponent<ombrix::RectMask2D>();
  // Fully transparent, so the page colour behind it shows; the clipping is done by the RectMask2D,
  // not by this image.
  AddImage(viewport->gameObject(), {1, 1, 1, 0});

  content_ = NewTopAnchored("Content", viewport->gameObject());
  AddGroup<ombrix::VerticalLayoutGroup>(content_->gameObject(), {36, 36, 48, 72}, 32, TextAnchor::UpperLeft);
  scroll->set_content(content_);
  scroll->set_viewport(viewport);

  // The vertical group stacks children in the order they are created, so the order of these calls
  // is the order on the page.
  GameObject* page = content_->gameObject();
  CreateHeroSection(page);
  CreateInitializationSection(page);
  CreateRewardSection(page);
  CreateInterstitialSection(page);
  CreateBannerSection(page);
  CreateSplashSection(page);
  CreateFeedSection(page);

  // The page's content has no ContentSizeFitter, so its height is measured here, once all sections
  // exist: lay everything out, then take the preferred height as the real one. Without it the
  // content would keep its zero height and there would be nothing to scroll. A later change to the
  // page's contents needs the measurement again.
  ombrix::Canvas::ForceUpdateCanvases();
  ombrix::LayoutRebuilder::ForceRebuildLayoutImmediate(content_);
  content_->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                      ombrix::LayoutUtility::GetPreferredHeight(content_));

  // Built after the scroll view, so that as a later sibling it is drawn over the page.
  CreateStatusOverlay();
  // Forced, because the comparison with the last applied values must not skip the first
  // application.
  ApplySafeArea(true);
}

// Makes the one sprite that every AddImage call shares; further calls return at once. The texture
// is solid white, so an image's own colour decides what is seen.
void VelmoraDemoController::EnsureRoundedSprite() {
  if (roundedSprite) return;
  roundedTexture = std::make_shared<ombrix::Texture2D>(8, 8);
  // 64 is 8 x 8 pixels; the count has to change together with the texture's size.
  roundedTexture->SetPixels(std::vector<Color>(64, kWhite));
  roundedSprite = ombrix::Sprite::Create(roundedTexture, {0, 0, 8, 8}, {0.5f, 0.5f}, 8);
}


// ---- sections ----

RectTransform* VelmoraDemoController::CreateSection(GameObject* parent, const std::string& name,
                                                    ombrix::HorizontalOrVerticalLayoutGroup** layoutGroup,
                                                    const std::optional<Caption>& title) {
  // A panel whose children stack from the top. Its flexible height of 0 keeps it as tall as its
  // contents, instead of taking spare room from its neighbours.
  RectTransform* section = NewTopAnchored(name, parent);
  AddImage(section->gameObject(), kPanel);
  auto* group = AddGroup<ombrix::VerticalLayoutGroup>(section->gameObject(), {28, 28, 28, 28}, 18,
                                                      TextAnchor::UpperLeft);
  auto* element = Element(section->gameObject());
  element->set_flexibleWidth(1);
  element->set_flexibleHeight(0);
  // Created before the caller adds anything, which puts the title at the top of the stack.
  if (title) CreateText(section->gameObject(), name + "Title", *title, 46, FontStyle::Bold, kAccent);
  // The out parameter may be null; a caller passes it only to adjust the padding or spacing
  // afterwards.
  if (layoutGroup) *layoutGroup = group;
  return section;
}

// A titled section with the roomier padding the five titled sections share.
GameObject* VelmoraDemoController::CreateAdSection(GameObject* parent, const std::string& name,
                                                   const Caption& title) {
  // CreateSection sets 28 of padding and 18 of spacing; the group it hands back lets these be
  // replaced with 36 and 22.
  ombrix::HorizontalOrVerticalLayoutGroup* group = nullptr;
  RectTransform* section = CreateSection(parent, name, &group, title);
  group->set_padding({36, 36, 36, 36});
  group->set_spacing(22);
  return section->gameObject();
}

// Unlike the other sections this one has no panel image, so its text stands directly on the page's
// colour.
void VelmoraDemoController::CreateHeroSection(GameObject* parent) {
  RectTransform* hero = NewTopAnchored("Hero", parent);
  AddGroup<ombrix::VerticalLayoutGroup>(hero->gameObject(), {0, 0, 8, 16}, 6, TextAnchor::UpperLeft);
  Element(hero->gameObject())->set_flexibleWidth(1);
  // A plain string rather than a TextKey, so the title reads the same in each language. Best fit
  // may take it down to 34 on a narrow screen.
  CreateText(hero->gameObject(), "HeroTitle", "Velmora Ad SDK", 60, FontStyle::Bold, kWhite, TextAnchor::MiddleLeft,
             true, 34, 64);
  CreateText(hero->gameObject(), "HeroSubtitle", TextKey("demo.hero_subtitle"), 32, FontStyle::Normal,
             {0.73f, 0.78f, 0.84f, 1}, TextAnchor::MiddleLeft, true, 20, 36);
}

void VelmoraDemoController::CreateInitializationSection(GameObject* parent) {
  GameObject* section = CreateAdSection(parent, "InitSection", TextKey("demo.init.title"));
  // The fields copy the identifiers as they are now, so the members must be filled before
  // SetupCanvas runs; a later change to a member does not reach its field.
  mediaIdInput = CreateLabeledInput(section, "MediaId", "Media ID", DefaultMediaId());
  channelInput = CreateLabeledInput(section, "Channel", TextKey("demo.init.channel"), DefaultChannel);
  subChannelInput = CreateLabeledInput(section, "SubChannel", TextKey("demo.init.sub_channel"), DefaultSubChannel);
  debugToggle = CreateToggle(section, "DebugToggle", TextKey("demo.init.debug_log"), true);
  GameObject* row = CreateHorizontalGroup(section, "InitButtons")->gameObject();
  // The one button on the page that starts enabled. The permission button and all the load, show
  // and destroy buttons start disabled, so initialization is the only operation a player can begin
  // with.
  initButton = CreateButton(row, "InitButton", TextKey("demo.init.button"));
  requestPermissionButton = CreateButton(row, "PermissionButton", TextKey("demo.init.permission_button"));
  requestPermissionButton->set_interactable(false);
}

// The advert sections share a pattern: a slot field filled from the Android identifier, then a row
// of buttons that start disabled. The control pointers are kept in members, where the flows and
// the tests find them.
void VelmoraDemoController::CreateRewardSection(GameObject* parent) {
  GameObject* section = CreateAdSection(parent, "RewardSection", TextKey("demo.reward.title"));
  rewardSlotInput = CreateLabeledInput(section, "RewardSlot", TextKey("demo.slot_id"), AndroidRewardSlot);
  GameObject* row = CreateHorizontalGroup(section, "RewardButtons")->gameObject();
  rewardLoadButton = CreateButton(row, "RewardLoad", TextKey("demo.reward.load"));
  rewardShowButton = CreateButton(row, "RewardShow", TextKey("demo.reward.show"));
  rewardLoadButton->set_interactable(false);
  rewardShowButton->set_interactable(false);
}

void VelmoraDemoController::CreateInterstitialSection(GameObject* parent) {
  GameObject* section = CreateAdSection(parent, "InterstitialSection", TextKey("demo.interstitial.title"));
  interstitialSlotInput =
      CreateLabeledInput(section, "InterstitialSlot", TextKey("demo.slot_id"), AndroidInterstitialSlot);
  GameObject* row = CreateHorizontalGroup(section, "InterstitialButtons")->gameObject();
  interstitialLoadButton = CreateButton(row, "InterstitialLoad", TextKey("demo.interstitial.load"));
  interstitialShowButton = CreateButton(row, "InterstitialShow", TextKey("demo.interstitial.show"));
  interstitialLoadButton->set_interactable(false);
  interstitialShowButton->set_interactable(false);
}

// Three buttons share this row instead of two. With a safe area 1080 units wide, 72 of page
// padding, 72 of section padding and two gaps of 18 leave 900, or 300 for each button; a label in
// any language has to fit that.
void VelmoraDemoController::CreateBannerSection(GameObject* parent) {
  GameObject* section = CreateAdSection(parent, "BannerSection", TextKey("demo.banner.title"));
  bannerSlotInput = CreateLabeledInput(section, "BannerSlot", TextKey("demo.slot_id"), AndroidBannerSlot);
  GameObject* row = CreateHorizontalGroup(section, "BannerButtons")->gameObject();
  bannerLoadButton = CreateButton(row, "BannerLoad", TextKey("demo.banner.load"));
  bannerShowButton = CreateButton(row, "BannerShow", TextKey("demo.banner.show"));
  bannerDestroyButton = CreateButton(row, "BannerDestroy", TextKey("demo.banner.destroy"));
  bannerLoadButton->set_interactable(false);
  bannerShowButton->set_interactable(false);
  bannerDestroyButton->set_interactable(false);
}

// Same pattern as the other advert sections, filled from the Android splash slot.
void VelmoraDemoController::CreateSplashSection(GameObject* parent) {
  GameObject* section = CreateAdSection(parent, "SplashSection", TextKey("demo.splash.title"));
  splashSlotInput = CreateLabeledInput(section, "SplashSlot", TextKey("demo.slot_id"), AndroidSplashSlot);
  GameObject* row = CreateHorizontalGroup(section, "SplashButtons")->gameObject();
  splashLoadButton = CreateButton(row, "SplashLoad", TextKey("demo.splash.load"));
  splashShowButton = CreateButton(row, "SplashShow", TextKey("demo.splash.show"));
  splashLoadButton->set_interactable(false);
  splashShowButton->set_interactable(false);
}

// The two feed kinds have no native support; one button shows what the layer answers for them.
void VelmoraDemoController::CreateFeedSection(GameObject* parent) {
  GameObject* section = CreateAdSection(parent, "FeedSection", TextKey("demo.feed.title"));
  GameObject* row = CreateHorizontalGroup(section, "FeedButtons")->gameObject();
  feedLoadButton = CreateButton(row, "FeedLoad", TextKey("demo.feed.load"));
  feedLoadButton->set_interactable(false);
}

// ---- control builders ----

ombrix::Image* VelmoraDemoController::AddImage(GameObject* object, Color color) {
  auto* image = object->AddComponent<ombrix::Image>();
  image->set_color(color);
  // With no sprite the image stays a plain coloured rectangle, so the builder also works before
  // EnsureRoundedSprite has run.
  if (roundedSprite) {
    image->set_sprite(roundedSprite);
    image->set_type(ombrix::Image::Type::Sliced);
  }
  return image;
}

// Adds text to an object the caller has already placed; it sets no position or layout size.
// CreateText wraps it for text that stands in a layout, while button and field labels use it on a
// stretched child.
ombrix::Text* VelmoraDemoController::AddLabel(GameObject* object, const Caption& value, int fontSize,
                                              FontStyle style, Color color, TextAnchor alignment, int bestMin,
                                              int bestMax) {
  auto* text = object->AddComponent<ombrix::Text>();
  // The caption puts the words on the text itself, so one builder serves both plain strings and
  // language table keys.
  value.ApplyTo(text);
  text->set_font(ResolveUIFont());
  text->set_fontSize(fontSize);
  text->set_fontStyle(style);
  text->set_color(color);
  text->set_alignment(alignment);
  // Labels let pointer hits through, so a press on a button's words reaches the button behind
  // them.
  text->set_raycastTarget(false);
  text->set_horizontalOverflow(ombrix::HorizontalWrapMode::Wrap);
  text->set_verticalOverflow(ombrix::VerticalWrapMode::Overflow);
  // A bestMin of 0 switches best fit off, and both limits then equal fontSize. For example 30 with
  // limits 22 and 34 may be drawn anywhere from 22 to 34, while 30 with limits 0 and 34 stays at
  // 30.
  const bool bestFit = bestMin > 0;
  text->set_resizeTextForBestFit(bestFit);
  text->set_resizeTextMinSize(bestFit ? bestMin : fontSize);
  text->set_resizeTextMaxSize(bestFit ? bestMax : fontSize);
  return text;
}

ombrix::Text* VelmoraDemoController::CreateText(GameObject* parent, const std::string& name, const Caption& value,
                                                int fontSize, FontStyle style, Color color, TextAnchor alignment,
                                                bool enableBestFit, int minSize, int maxSize) {
  GameObject* object = NewTopAnchored(name, parent)->gameObject();
  ombrix::Text* text =
      AddLabel(object, value, fontSize, style, color, alignment, enableBestFit ? minSize : 0, maxSize);
  auto* element = Element(object);
  element->set_flexibleWidth(1);
  element->set_flexibleHeight(0);
  // Keeps short lines from collapsing. Size 30 gives 0.6 x 30 + 20 = 38, raised to the floor of
  // 42; size 46 gives 47.6 and size 60 gives 56. It is only a minimum, so text that wraps to more
  // lines can still grow taller.
  element->set_minHeight(std::max(42.0f, 0.6f * float(fontSize) + 20));
  return text;
}

// Stacks a caption over an input box in a container of their own, so a section treats the pair as
// one child. The objects are named from the given name with "Label" and "Input" added.
ombrix::InputField* VelmoraDemoController::CreateLabeledInput(GameObject* parent, const std::string& name,
                                                              const Caption& label,
                                                              const std::string& defaultValue) {
  GameObject* container = NewTopAnchored(name, parent)->gameObject();
  AddGroup<ombrix::VerticalLayoutGroup>(container, {0, 0, 0, 0}, 8, TextAnchor::UpperLeft);
  CreateText(container, name + "Label", label, 30, FontStyle::Normal, kLabel);

  GameObject* box = NewTopAnchored(name + "Input", container)->gameObject();
  auto* boxImage = AddImage(box, {0.18f, 0.23f, 0.31f, 1});
  auto* input = box->AddComponent<ombrix::InputField>();
  input->set_targetGraphic(boxImage);
  // The value and the placeholder lie on the same inset area, so the hint stands exactly where
  // typed text will appear.
  GameObject* textObject = NewStretched("Text", box, 14)->gameObject();
  auto* text = AddLabel(textObject, "", 30, FontStyle::Normal, kWhite, TextAnchor::MiddleLeft, 0, 0);
  GameObject* placeholderObject = NewStretched("Placeholder", box, 14)->gameObject();
  auto* placeholder = AddLabel(placeholderObject, TextKey("demo.placeholder"), 30, FontStyle::Italic,
                               {0.55f, 0.6f, 0.65f, 1}, TextAnchor::MiddleLeft, 0, 0);
  // Both texts are attached before the default value is set, so that the field already has a text
  // to show the value in.
  input->set_textComponent(text);
  input->set_placeholder(placeholder);
  input->set_text(defaultValue);
  auto* element = Element(box);
  element->set_flexibleWidth(1);
  // The box has no layout group, so the texts inside it give it no height. This minimum does: 80
  // less the inset of 14 above and below leaves 52 for the line.
  element->set_minHeight(80);
  return input;
}

ombrix::Toggle* VelmoraDemoController::CreateToggle(GameObject* parent, const std::string& name,
                                                    const Caption& label, bool defaultValue) {
  GameObject* row = NewTopAnchored(name, parent)->gameObject();
  auto* group = AddGroup<ombrix::HorizontalLayoutGroup>(row, {0, 0, 0, 0}, 16, TextAnchor::MiddleLeft);
  // Forced expansion would widen the box along with the label. With it off, the box keeps its 48
  // units and the label, which has a flexible width of 1, takes the rest of the row.
  group->SetChildForceExpand(false, false);

  RectTransform* background = NewTopAnchored("Background", row);
  background->set_sizeDelta({48, 48});
  auto* backgroundElement = Element(background->gameObject());
  // The row's group sets its children's sizes, so the box needs these minimums as well as its own
  // size to remain 48 x 48.
  backgroundElement->set_minWidth(48);
  backgroundElement->set_minHeight(48);
  auto* boxImage = AddImage(background->gameObject(), kBox);
  auto* checkmarkRect = ombrix::EnsureRectTransform(ombrix::CreateUiObject("Checkmark", background->gameObject()));
  // Anchored to the middle 60% of the box in each direction: 0.6 x 48 gives a mark of 28.8 units,
  // centred.
  checkmarkRect->set_anchorMin({0.2f, 0.2f});
  checkmarkRect->set_anchorMax({0.8f, 0.8f});
  checkmarkRect->set_sizeDelta({0, 0});
  checkmarkRect->set_anchoredPosition({0, 0});
  auto* checkmark = AddImage(checkmarkRect->gameObject(), {0, 0.76f, 1, 1});

  auto* toggle = row->AddComponent<ombrix::Toggle>();
  toggle->set_targetGraphic(boxImage);
  toggle->set_graphic(checkmark);
  // Sets the starting state without raising the change event. It follows set_graphic, so the
  // toggle already knows the checkmark it has to show or hide.
  toggle->SetIsOnWithoutNotify(defaultValue);
  toggle->set_colors(Colors(kBox, {0.22f, 0.28f, 0.35f, 1}, {0, 0.76f, 1, 1}, {0, 0.76f, 1, 1}, toggle->colors()));
  CreateText(row, name + "Label", label, 30, FontStyle::Normal, kLabel);
  return toggle;
}

// Keeps the forced width expansion from AddGroup, so the buttons placed in it share the row's full
// width.
RectTransform* VelmoraDemoController::CreateHorizontalGroup(GameObject* parent, const std::string& name) {
  RectTransform* row = NewTopAnchored(name, parent);
  AddGroup<ombrix::HorizontalLayoutGroup>(row->gameObject(), {0, 0, 0, 0}, 18, TextAnchor::MiddleLeft);
  return row;
}

ombrix::Button* VelmoraDemoController::CreateButton(GameObject* parent, const std::string& name,
                                                    const Caption& label) {
  GameObject* object = NewTopAnchored(name, parent)->gameObject();
  // A white face that the state colours tint, so that a button that cannot act turns grey.
  auto* image = AddImage(object, kWhite);
  image->set_raycastTarget(true);
  auto* button = object->AddComponent<ombrix::Button>();
  button->set_targetGraphic(image);
  ApplyButtonStyle(button);
  // Called for its side effect: useStaticFont, read two statements below, is only settled once the
  // font has been resolved. AddLabel resolves it too, but its arguments are evaluated before it
  // runs.
  ResolveUIFont();
  GameObject* labelObject = NewStretched(name + "Label", object, 8)->gameObject();
  // Best fit is used only with the bundled font, between 22 and 34. With a system font the minimum
  // is 0 and the label stays at 30.
  auto* text = AddLabel(labelObject, label, 30, FontStyle::Bold, kWhite, TextAnchor::MiddleCenter,
                        useStaticFont ? 22 : 0, 34);
  // Replaces the wrapping AddLabel has just set, so the label stays on one line even when it is
  // wider than the button.
  text->set_horizontalOverflow(ombrix::HorizontalWrapMode::Overflow);
  auto* element = Element(object);
  element->set_flexibleWidth(1);
  // The stretched label adds no height to the button, so this minimum is what gives the row its
  // height.
  element->set_minHeight(96);
  return button;
}

// The face is white, so the tints set here are the colours that are seen. The disabled colour is
// not one of the four Colors replaces, and so is set separately.
void VelmoraDemoController::ApplyButtonStyle(ombrix::Button* button) {
  ombrix::ColorBlock colors = Colors(kButton, {0.25f, 0.38f, 0.52f, 1}, {0, 0.66f, 1, 1},
                                     {0.25f, 0.38f, 0.52f, 1}, button->colors());
  colors.disabledColor = kDisabled;
  button->set_colors(colors);
}

// ---- status overlay ----

void VelmoraDemoController::CreateStatusOverlay() {
  // Without a safe area the panel hangs from the canvas. With neither, nothing is built and
  // statusOverlay stays null, which the collapse and drag handlers check for.
  RectTransform* parent = safeAreaRect ? safeAreaRect : canvasRect;
  if (!parent) return;

  statusOverlay = ombrix::EnsureRectTransform(ombrix::CreateUiObject("StatusOverlay", parent->gameObject()));
  // Anchor and pivot are both the top-right corner, so the anchored position is the offset between
  // the panel's corner and its parent's: (0, 0) is flush, and positions inside are zero or
  // negative. The limits in OnStatusOverlayDrag rest on this, and so does collapsing, which moves
  // the bottom edge and leaves the header in place.
  statusOverlay->set_anchorMin({1, 1});
  statusOverlay->set_anchorMax({1, 1});
  statusOverlay->set_pivot({1, 1});
  statusOverlay->set_anchoredPosition({-32, -32});
  statusOverlay->set_sizeDelta({STATUS_OVERLAY_WIDTH, STATUS_OVERLAY_HEIGHT});
  GameObject* overlay = statusOverlay->gameObject();
  // The background has to take pointer hits, or the drag events would not arrive between the
  // controls.
  AddImage(overlay, {0.07f, 0.09f, 0.12f, 0.92f})->set_raycastTarget(true);
  AddGroup<ombrix::VerticalLayoutGroup>(overlay, {18, 18, 20, 12}, 10, TextAnchor::UpperLeft);

  // The header is created before the body, because the vertical group stacks them in that order.
  CreateStatusHeader(overlay);
  ListenForStatusOverlayDrag(overlay);
  CreateStatusBody(overlay);
  // The layout is brought up to date first, so that the scroll to the end works with the real
  // heights of the text and the viewport.
  ombrix::Canvas::ForceUpdateCanvases();
  ScrollLogToBottom();

  statusPanelCollapsed = false;
  statusUnreadCount = 0;
}

// Header: icon, title and the collapse button. It controls its children's widths so that the title
// takes what the icon and the button leave.
void VelmoraDemoController::CreateStatusHeader(GameObject* overlay) {
  GameObject* header = NewTopAnchored("Header", overlay)->gameObject();
  Element(header)->set_minHeight(56);
  Element(header)->set_flexibleHeight(0);
  auto* headerGroup = AddGroup<ombrix::HorizontalLayoutGroup>(header, {0, 0, 0, 0}, 12, TextAnchor::MiddleLeft);
  // Of the 480 units, padding leaves 444; the icon takes 48, the button 160 and the two gaps 24,
  // so the title has about 212.
  headerGroup->SetChildForceExpand(false, false);

  RectTransform* icon = NewTopAnchored("Icon", header);
  icon->set_sizeDelta({48, 48});
  Element(icon->gameObject())->set_minWidth(48);
  Element(icon->gameObject())->set_minHeight(48);
  AddImage(icon->gameObject(), kBox);
  GameObject* iconText = NewStretched("IconText", icon->gameObject())->gameObject();
  AddLabel(iconText, "LOG", 20, FontStyle::Bold, kWhite, TextAnchor::MiddleCenter, 14, 24);
  // The label must not influence the icon's size, which its own element fixes at 48 x 48.
  ZeroLayout(iconText);

  GameObject* titleContainer = NewTopAnchored("TitleContainer", header)->gameObject();
  Element(titleContainer)->set_flexibleWidth(1);
  AddGroup<ombrix::VerticalLayoutGroup>(titleContainer, {0, 0, 0, 0}, 2, TextAnchor::MiddleLeft);
  GameObject* title = NewTopAnchored("StatusTitle", titleContainer)->gameObject();
  // Best fit may shrink the title to 20, as its width is only what the icon and the button leave
  // over.
  AddLabel(title, TextKey("demo.log.title"), 28, FontStyle::Bold, kWhite, TextAnchor::MiddleLeft, 20, 28);
  Element(title)->set_flexibleWidth(1);
  Element(title)->set_minHeight(28);

  CreateStatusToggle(header);
}

// The button that collapses the log to its header and opens it again.
void VelmoraDemoController::CreateStatusToggle(GameObject* header) {
  RectTransform* toggleRect = NewTopAnchored("ToggleButton", header);
  toggleRect->set_sizeDelta({160, 52});
  // Under the header's group these values count, not the size set above: the button is 160 wide
  // when there is room and gives up at most 10 units when there is not.
  Element(toggleRect->gameObject())->set_minWidth(150);
  Element(toggleRect->gameObject())->set_preferredWidth(160);
  Element(toggleRect->gameObject())->set_preferredHeight(52);
  constexpr Color kToggleFace{0.22f, 0.27f, 0.34f, 1};
  auto* toggleImage = AddImage(toggleRect->gameObject(), kToggleFace);
  toggleImage->set_raycastTarget(true);
  auto* toggleButton = toggleRect->gameObject()->AddComponent<ombrix::Button>();
  toggleButton->set_targetGraphic(toggleImage);
  ombrix::ColorBlock toggleColors = Colors(kToggleFace, {0.24f, 0.29f, 0.36f, 1}, {0.12f, 0.15f, 0.19f, 1},
                                           {0.24f, 0.29f, 0.36f, 1}, toggleButton->colors());
  // A multiplier of 1 applies the state colours as given, without brightening them.
  toggleColors.colorMultiplier = 1;
  toggleButton->set_colors(toggleColors);
  GameObject* toggleLabelObject = NewStretched("Label", toggleRect->gameObject())->gameObject();
  // Its text counts unread lines, so the panel writes it (RefreshToggleLabel) rather than a table binding.
  statusToggleLabel = AddLabel(toggleLabelObject, ombrix::StringTable::Get("demo.log.hide"), 26, FontStyle::Normal,
                               kWhite, TextAnchor::MiddleCenter, 18, 26);
  ZeroLayout(toggleLabelObject);
  // The listener holds a bare this, as the drag listeners do, so the controller must not be gone
  // while the panel can still receive events.
  toggleButton->onClick.AddListener([this] { ToggleStatusPanel(); });
}

// The overlay is dragged about the screen by any part of it that no control takes.
void VelmoraDemoController::ListenForStatusOverlayDrag(GameObject* overlay) {
  // An existing trigger is reused, so that all handlers sit on one component.
  auto* trigger = overlay->GetComponent<ombrix::EventTrigger>();
  if (!trigger) trigger = overlay->AddComponent<ombrix::EventTrigger>();
  // The first two events record where the panel was taken hold of; each Drag event then places the
  // panel from that offset.
  trigger->AddListener(ombrix::EventTriggerType::PointerDown,
                       [this](ombrix::PointerEventData& data) { OnStatusOverlayPointerDown(data); });
  trigger->AddListener(ombrix::EventTriggerType::BeginDrag,
                       [this](ombrix::PointerEventData& data) { OnStatusOverlayBeginDrag(data); });
  trigger->AddListener(ombrix::EventTriggerType::Drag,
                       [this](ombrix::PointerEventData& data) { OnStatusOverlayDrag(data); });
}

// The body: a masked viewport whose content grows with the log's text.
void VelmoraDemoController::CreateStatusBody(GameObject* overlay) {
  statusBody = NewTopAnchored("Body", overlay)->gameObject();
  // Only the body has a flexible height, so it takes all that the header leaves. Of 320 units, 32
  // of padding, the header's 56 and a gap of 10 leave 222, just over the minimum of 210 set below.
  Element(statusBody)->set_flexibleHeight(1);
  Element(statusBody)->set_minHeight(210);
  AddImage(statusBody, {0.11f, 0.13f, 0.17f, 1})->set_raycastTarget(true);
  auto* viewport = ombrix::EnsureRectTransform(ombrix::CreateUiObject("Viewport", statusBody));
  viewport->Stretch(12, 18, 12, 12);
  viewport->set_pivot({0.5f, 0.5f});
  viewport->gameObject()->AddComponent<ombrix::RectMask2D>();
  AddImage(viewport->gameObject(), {1, 1, 1, 0});
  RectTransform* logContent = NewTopAnchored("Content", viewport->gameObject());
  AddGroup<ombrix::VerticalLayoutGroup>(logContent->gameObject(), {0, 0, 0, 32}, 12, TextAnchor::UpperLeft);
  // The log grows while the demo runs, so its height is refitted to the text by a component, where
  // the page is measured once. The width stays with the anchors.
  auto* fitter = logContent->gameObject()->AddComponent<ombrix::ContentSizeFitter>();
  fitter->horizontalFit = ombrix::ContentSizeFitter::FitMode::Unconstrained;
  fitter->verticalFit = ombrix::ContentSizeFitter::FitMode::PreferredSize;

  GameObject* textObject = NewTopAnchored("StatusText", logContent->gameObject())->gameObject();
  // Has to precede the label below, whose first text is rendered from these lines. The assignment
  // replaces the whole deque, so the panel opens with this single line, and its empty time leaves
  // out the stamp.
  statusLines_ = {{"", Message::Of("demo.status.ready")}};
  statusText = AddLabel(textObject, RenderStatusLines(), 26, FontStyle::Normal, kLabel, TextAnchor::UpperLeft, 0, 0);
  // Comes last, since the scroll needs both the viewport and the content.
  CreateStatusScroll(viewport, logContent);
}

// The log scrolls up and down only, within its content, with the page's feel.
void VelmoraDemoController::CreateStatusScroll(RectTransform* viewport, RectTransform* content) {
  statusScroll = statusBody->AddComponent<ombrix::ScrollRect>();
  statusScroll->set_viewport(viewport);
  statusScroll->set_content(content);
  statusScroll->horizontal = false;
  statusScroll->vertical = true;
  statusScroll->movementType = ombrix::ScrollRect::MovementType::Clamped;
  statusScroll->inertia = true;
  statusScroll->decelerationRate = 0.135f;
  statusScroll->scrollSensitivity = 16;
}

void VelmoraDemoController::ToggleStatusPanel() {
  // Checked before the flag flips, so statusPanelCollapsed cannot drift from a panel that does not
  // exist.
  if (!statusOverlay || !statusBody) return;
  statusPanelCollapsed = !statusPanelCollapsed;
  const bool expanded = !statusPanelCollapsed;
  statusBody->SetActive(expanded);
  if (statusScroll) statusScroll->set_enabled(expanded);
  // The pivot is on the top edge, so the height changes between 320 and 86 from below and the
  // header does not move.
  statusOverlay->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical,
                                           expanded ? STATUS_OVERLAY_HEIGHT : STATUS_OVERLAY_COLLAPSED_HEIGHT);
  ombrix::Canvas::ForceUpdateCanvases();
  if (expanded) {
    // The count is cleared before the label is refreshed, because the label shows it. The second
    // layout pass then takes in the new label before the log scrolls to its newest line.
    statusUnreadCount = 0;
    RefreshToggleLabel();
    ombrix::Canvas::ForceUpdateCanvases();
    ScrollLogToBottom();
  } else {
    // The button's words depend on the collapsed flag too, so this branch refreshes them as well.
    RefreshToggleLabel();
  }
}

// Converts a screen point to the local space of the panel's parent. A true result also means that
// the panel and its parent exist, which is why the handlers use both without further checks; on
// false they leave the panel where it is.
bool VelmoraDemoController::OverlayLocalPoint(Vector2 screenPoint, Vector2* local) const {
  RectTransform* parent = safeAreaRect ? safeAreaRect : canvasRect;
  if (!parent || !statusOverlay) return false;
  return ombrix::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, screenPoint, local);
}

void VelmoraDemoController::OnStatusOverlayPointerDown(ombrix::PointerEventData& eventData) {
  Vector2 local;
  if (!OverlayLocalPoint(eventData.position, &local)) return;
  Vector2 anchored = statusOverlay->anchoredPosition();
  // The pointer's local origin and the panel's anchor are different points, but the stored
  // difference absorbs that. With the panel at (-32, -32) and the pointer at (300, 800) the offset
  // is (-332, -832); a pointer moved to (250, 700) then gives (-82, -132), the same shift of (-50,
  // -100).
  statusDragPointerOffset = {anchored.x - local.x, anchored.y - local.y};
}

// A press on the collapse button goes to the button, not to the panel, so a drag that starts there
// takes its offset from where the pointer went down.
void VelmoraDemoController::OnStatusOverlayBeginDrag(ombrix::PointerEventData& eventData) {
  Vector2 local;
  // Uses the press position, not the current one: a drag begins only after the pointer has moved,
  // and the panel would otherwise trail by that distance.
  if (!OverlayLocalPoint(eventData.pressPosition, &local)) return;
  Vector2 anchored = statusOverlay->anchoredPosition();
  statusDragPointerOffset = {anchored.x - local.x, anchored.y - local.y};
}

void VelmoraDemoController::OnStatusOverlayDrag(ombrix::PointerEventData& eventData) {
  Vector2 local;
  if (!OverlayLocalPoint(eventData.position, &local)) return;
  RectTransform* parent = safeAreaRect ? safeAreaRect : canvasRect;
  // Read on each event, so the limits fit the panel's present height. In an area of 1080 x 1920
  // the open panel may go from -600 to 0 across and from -1600 to 0 down; collapsed to 86 units,
  // it may go down to -1834.
  const ombrix::Rect own = statusOverlay->rect();
  const ombrix::Rect area = parent->rect();
  auto clamp = [](float v, float lo, float hi) { return std::min(std::max(v, lo), hi); };
  Vector2 target{local.x + statusDragPointerOffset.x, local.y + statusDragPointerOffset.y};
  // A parent smaller than the panel pins it to the top-right corner.
  target.x = clamp(target.x, std::min(0.0f, own.width - area.width), 0);
  // The lower limit is capped at 0, so it never exceeds the upper one, even when the panel is
  // taller than its parent.
  target.y = clamp(target.y, std::min(0.0f, own.height - area.height), 0);
  statusOverlay->set_anchoredPosition(target);
}

// ---- safe area ----

void VelmoraDemoController::ApplySafeArea(bool force) {
  if (!safeAreaRect) return;
  const ombrix::Rect area = ombrix::Screen::safeArea();
  const int width = ombrix::Screen::width(), height = ombrix::Screen::height();
  const int orientation = static_cast<int>(ombrix::Screen::orientation());
  const Vector2 screenSize{float(width), float(height)};
  // Exact comparison of floats is enough here, because the stored values are plain copies of
  // earlier readings and not results of a calculation.
  const bool same = area.x == lastAppliedSafeArea.x && area.y == lastAppliedSafeArea.y &&
                    area.width == lastAppliedSafeArea.width && area.height == lastAppliedSafeArea.height &&
                    screenSize.x == lastSafeAreaScreenSize.x && screenSize.y == lastSafeAreaScreenSize.y &&
                    orientation == lastSafeAreaOrientation;
  if (!force && same) return;
  // Comes before the values are stored and before the divisions. A screen without a size is
  // therefore not remembered as applied, and the next call tries again.
  if (width <= 0 || height <= 0) return;
  lastAppliedSafeArea = area;
  lastSafeAreaScreenSize = screenSize;
  lastSafeAreaOrientation = orientation;
  // Anchors are fractions of the parent, so pixels are divided by the screen's size and the canvas
  // scale does not matter. On a 1080 x 2400 screen with a safe area from y = 60 and 2240 tall, the
  // vertical anchors are 60 / 2400 = 0.025 and 2300 / 2400, about 0.958.
  safeAreaRect->set_anchorMin({area.x / float(width), area.y / float(height)});
  safeAreaRect->set_anchorMax({(area.x + area.width) / float(width), (area.y + area.height) / float(height)});
  // With both offsets at zero the edges lie exactly on the anchors; any remainder would shift them
  // off the safe area.
  safeAreaRect->set_offsetMin({0, 0});
  safeAreaRect->set_offsetMax({0, 0});
}

// ---- font ----

std::vector<std::string> VelmoraDemoController::GetPlatformFontCandidates() {
  // The families with Chinese glyphs come before the general ones, since the interface has Chinese
  // texts.
  return {"Noto Sans CJK SC", "Droid Sans Fallback", "Roboto", "sans-serif"};
}

std::shared_ptr<ombrix::Font> VelmoraDemoController::ResolveUIFont() {
  // The font is resolved once and then shared by all labels; useStaticFont keeps the answer from
  // that first call.
  if (uiFont) return uiFont;
  const std::filesystem::path base = ombrix::Resources::Root() / kFontResource;
  for (const char* extension : {".ttf", ".otf"}) {
    std::error_code ec;
    // A fresh copy for each extension, as += appends to the path: reusing one would turn the
    // second try into ".ttf.otf".
    std::filesystem::path file = base;
    file += extension;
    // The overload with an error code returns false when the lookup fails instead of throwing, so
    // an unreadable folder simply leads to the system font.
    if (std::filesystem::is_regular_file(file, ec)) {
      uiFont = std::make_shared<ombrix::Font>(ombrix::Font{"NotoSansSC-Regular", 0});
      // CreateButton reads this to decide whether its labels may use best fit.
      useStaticFont = true;
      ombrix::Log::Info("[Velmora Demo] Using static font: " + uiFont->name);
      return uiFont;
    }
  }
  useStaticFont = false;
  // Reached only when neither font file exists. An empty result is replaced by the built-in font
  // below.
  uiFont = ombrix::Font::CreateDynamicFontFromOSFont(GetPlatformFontCandidates(), 32);
  if (uiFont) {
    ombrix::Log::Info("[Velmora Demo] Using dynamic system font: " + uiFont->name);
  } else {
    ombrix::Log::Warning("[Velmora Demo] Falling back to built-in Arial font");
    uiFont = ombrix::Font::Builtin();
  }
  return uiFont;
}

}  // namespace dreamweave::demo
