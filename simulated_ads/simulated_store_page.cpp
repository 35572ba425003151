// The simulated store page: its construction (a backdrop that takes every press, the advertised game's
// card and the 返回 control) and its following of the library's "storePage".
#include "simulated_ads/simulated_store_page.h"

#include "ombrix/core/game_object.h"
#include "ombrix/core/json_safe.h"
#include "ombrix/core/log.h"
#include "ombrix/java/java_virtual_machine.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/dismissible.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/localized_text.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"
#include "ombrix/ui/ui_builders.h"
#include "simulated_ads/simulated_ad_library.h"

namespace velmora::simulated {

using namespace ombrix;  // built on the engine: its names read unqualified here
namespace {

constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Color kPage{0.95f, 0.96f, 0.98f, 1};
constexpr Color kInk{0.10f, 0.11f, 0.14f, 1};
constexpr Color kSoft{0.42f, 0.45f, 0.52f, 1};
constexpr Color kGet{0.13f, 0.55f, 0.95f, 1};

GameObject* Part(const std::string& name, GameObject* parent, Vector2 anchor, Vector2 offset, Vector2 size) {
  GameObject* object = CreateUiObject(name, parent);
  PlaceAt(object, anchor, offset, size);
  return object;
}

// The page is built once and hidden: its texts follow the language by their keys.
void Words(const std::string& name, GameObject* parent, const char* key, int size, Vector2 offset, Vector2 box,
           Color color, bool bold = false) {
  TextKey(key).ApplyTo(AddLabel(Part(name, parent, {0.5f, 1}, offset, box), {}, size, color,
                                TextAnchor::MiddleCenter, bold, HorizontalWrapMode::Wrap));
}

}  // namespace

SimulatedStorePage* SimulatedStorePage::Create() {
  GameObject* root = CreateUiObject("SimulatedStorePage", nullptr);
  DontDestroyOnLoad(root);
  return root->AddComponent<SimulatedStorePage>();
}

void SimulatedStorePage::Awake() {
  // A phone's page: in a window of another shape it keeps its shape, centred, and the bars beside it
  // take no press, so nothing reaches the advert or the app below.
  AddScreenCanvas(gameObject(), {1080, 1920}, kSortingOrder).scaler->letterbox = true;
  Build();
}

void SimulatedStorePage::Build() {
  // The page covers the whole window and takes every press: nothing reaches the advert or the app.
  page_ = CreateUiObject(kPageName, gameObject());
  EnsureRectTransform(page_)->Stretch();
  AddBox(page_, kPage, Image::Shape::Rectangle, 0, /*raycast=*/true);
  Words("StorePageHeader", page_, "simad.store.header", 44, {0, -110}, {900, 80}, kSoft, true);
  AddBox(Part("StorePageIcon", page_, {0.5f, 1}, {0, -360}, {260, 260}), {0.30f, 0.36f, 0.62f, 1},
         Image::Shape::RoundedRectangle, 56, false);
  Words("StorePageTitle", page_, "simad.title", 72, {0, -570}, {900, 100}, kInk, true);
  Words("StorePageSlogan", page_, "simad.slogan", 40, {0, -660}, {900, 70}, kSoft);
  AddBox(Part("StorePageGet", page_, {0.5f, 1}, {0, -800}, {520, 110}), kGet, Image::Shape::RoundedRectangle, 55,
         false);
  Words("StorePageGetText", page_, "simad.store.opening", 44, {0, -800}, {520, 110}, kPage, true);
  Words("StorePageNote", page_, "simad.store.note", 34, {0, -930}, {900, 100}, kSoft);

  GameObject* back = Part(kBackButtonName, page_, {0.5f, 0}, {0, 200}, {420, 110});
  auto* face = AddBox(back, {0.85f, 0.87f, 0.92f, 1}, Image::Shape::RoundedRectangle, 55, true);
  auto* button = back->AddComponent<Button>();
  button->set_targetGraphic(face);
  button->onClick.AddListener([] { SimulatedAdLibrary::CloseStorePage(); });
  TextKey("common.back")
      .ApplyTo(AddLabel(Part("StorePageBackText", back, kCentre, {0, 0}, {420, 110}), {}, 44, kInk,
                        TextAnchor::MiddleCenter, true, HorizontalWrapMode::Overflow));
  // The back key comes back from the store, as on a phone; a tap beside the controls does nothing.
  auto* dismissible = page_->AddComponent<Dismissible>();
  dismissible->closeButton = button;
  dismissible->closeOnBackdropTap = false;
  page_->SetActive(false);
}

void SimulatedStorePage::Update() {
  if (!JavaVirtualMachine::IsAvailable()) return;
  std::string handle;
  try {
    const std::int64_t revision = SimulatedAdLibrary::ScreenRevision();
    if (revision == last_revision_) return;
    last_revision_ = revision;
    const auto state = ParseJson(SimulatedAdLibrary::ScreenState());
    if (state && state->is_object() && state->contains("storePage"))
      handle = AsString((*state)["storePage"]).value_or("");
  } catch (const std::exception& failure) {
    Log::Warning(std::string("Simulated store page: cannot read the screen state: ") + failure.what());
    return;
  }
  if (handle == open_for_) return;
  if (!handle.empty() && open_for_.empty()) Log::Info("Simulated store page opened for the advert " + handle);
  open_for_ = handle;
  page_->SetActive(!handle.empty());
}

}  // namespace velmora::simulated
