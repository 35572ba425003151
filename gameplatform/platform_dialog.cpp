// The dialogs' look is the platform's, not the game's: a light card with the platform's orange, over a
// dimmed app, on a canvas sorted above every canvas of the app. Sizes in canvas units of 1080 x 1920.
#include "gameplatform/platform_dialog.h"

#include <string>

#include "ombrix/core/engine.h"
#include "ombrix/core/log.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/localized_text.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/selectable.h"
#include "ombrix/ui/text.h"
#include "ombrix/ui/ui_builders.h"

namespace gameplatform {
namespace {

using ombrix::Color;
using ombrix::GameObject;
using ombrix::Vector2;

// Builds one modal dialog at a time and reports its answer through a callback. Show removes any
// dialog already present, picks the texts for the kind, builds a canvas with a tap-catching layer,
// and lays out the card from its top edge down. The button's listener destroys the dialog first
// and then posts the callback to the engine's main context, so the caller's code does not run
// inside the click. No static state is kept: the open dialog is found by its root name, and the
// callback lives in the button's listener.
constexpr Color kCard{0.97f, 0.97f, 0.98f, 1};
constexpr Color kInk{0.16f, 0.18f, 0.22f, 1};
constexpr Color kFaint{0.50f, 0.53f, 0.58f, 1};
constexpr Color kOrange{1.0f, 0.52f, 0.12f, 1};
constexpr Color kField{0.90f, 0.91f, 0.93f, 1};
// Holds only as long as the app's own canvases use lower sort orders.
constexpr int kSortAboveTheApp = 10000;

// Keys of the dialog's texts in the language tables; the log names it in English, whatever it shows.
struct DialogText {
  const char* title;
  const char* body;
  const char* button;
  const char* logName;
};

DialogText TextOf(PlatformDialogKind kind) {
  switch (kind) {
    case PlatformDialogKind::IdentityVerification:
      return {"platform.identity.title", "platform.identity.body", "common.close", "identity verification"};
    case PlatformDialogKind::OutsidePlayHours:
      return {"platform.minor.title", "platform.minor.outside_hours", "platform.exit_game",
              "minor outside the play hours"};
    case PlatformDialogKind::PlayTimeUsedUp:
      return {"platform.minor.title", "platform.minor.time_used_up", "platform.exit_game",
              "minor's play time used up"};
    case PlatformDialogKind::BelowAgeRating:
      return {"platform.age.title", "platform.age.body", "platform.exit_game", "below the age rating"};
  }
  return {"", "", "", ""};
}

// Anchored to the parent's centre, so offsets here count from the middle, with positive y upwards.
ombrix::Image* Box(const std::string& name, GameObject* parent, Vector2 offset, Vector2 size, Color color,
                   float radius, bool raycast = false) {
  GameObject* object = ombrix::CreateUiObject(name, parent);
  ombrix::PlaceAt(object, {0.5f, 0.5f}, offset, size);
  return ombrix::AddBox(object, color, ombrix::Image::Shape::RoundedRectangle, radius, raycast);
}

ombrix::Text* Label(const std::string& name, GameObject* parent, const ombrix::Caption& text, int size, Vector2 offset,
                    Vector2 box, Color color, ombrix::TextAnchor align = ombrix::TextAnchor::MiddleCenter,
                    bool bold = false) {
  GameObject* object = ombrix::CreateUiObject(name, parent);
  ombrix::PlaceAt(object, {0.5f, 0.5f}, offset, box);
  auto* label = ombrix::AddLabel(object, {}, size, color, align, bold, ombrix::HorizontalWrapMode::Wrap);
  label->set_lineSpacing(1.25f);
  text.ApplyTo(label);
  return label;
}

GameObject* BuildCanvas() {
  GameObject* root = ombrix::CreateUiObject(PlatformDialog::ROOT, nullptr);
  ombrix::AddScreenCanvas(root, {1080, 1920}, kSortAboveTheApp);
  ombrix::EnsureEventSystem();
  // Takes every tap, so nothing of the app can be pressed while the platform asks.
  GameObject* dim = ombrix::CreateUiObject("GamePlatformDialogDim", root);
  ombrix::EnsureRectTransform(dim)->Stretch();
  auto* shade = dim->AddComponent<ombrix::Image>();
  shade->set_color({0, 0, 0, 0.6f});
  shade->set_raycastTarget(true);
  return root;
}

// Name and identity number fields as the real prompt has them; the simulated platform verifies nobody,
// so they only show what the player is asked for.
void AddIdentityFields(GameObject* card) {
  const char* placeholders[] = {"platform.identity.name_hint", "platform.identity.id_hint"};
  for (int i = 0; i < 2; ++i) {
    auto* field = Box("GamePlatformField" + std::to_string(i), card, {0, -40.0f - 140.0f * i}, {760, 110}, kField, 20);
    Label("GamePlatformFieldHint" + std::to_string(i), field->gameObject(), ombrix::TextKey(placeholders[i]), 38,
          {0, 0}, {700, 110}, kFaint, ombrix::TextAnchor::MiddleLeft);
  }
}

}  // namespace

void PlatformDialog::Show(PlatformDialogKind kind, std::function<void()> onAnswered) {
  if (GameObject* old = GameObject::Find(ROOT)) ombrix::Destroy(old);
  const DialogText text = TextOf(kind);
  const bool verification = kind == PlatformDialogKind::IdentityVerification;
  GameObject* root = BuildCanvas();
  const Vector2 cardSize{920, verification ? 1060.0f : 720.0f};
  GameObject* card = Box("GamePlatformCard", root, {0, 0}, cardSize, kCard, 36, true)->gameObject();
  const float top = cardSize.y / 2;
  Label("GamePlatformBrand", card, ombrix::TextKey("platform.brand"), 30, {0, top - 60}, {820, 50}, kFaint);
  Label("GamePlatformTitle", card, ombrix::TextKey(text.title), 60, {0, top - 140}, {820, 90}, kInk,
        ombrix::TextAnchor::MiddleCenter, true);
  Box("GamePlatformRule", card, {0, top - 200}, {160, 8}, kOrange, 4);
  Label("GamePlatformBody", card, ombrix::TextKey(text.body), 38, {0, top - 370}, {780, 280}, kInk,
        ombrix::TextAnchor::UpperLeft);
  if (verification) AddIdentityFields(card);

  auto* face = Box(BUTTON, card, {0, -top + 110}, {560, 120}, verification ? kFaint : kOrange, 36, true);
  auto* button = face->gameObject()->AddComponent<ombrix::Button>();
  button->set_targetGraphic(face);
  Label(std::string(BUTTON) + "Label", face->gameObject(), ombrix::TextKey(text.button), 46, {0, 0}, {560, 120}, kCard,
        ombrix::TextAnchor::MiddleCenter, true);
  ombrix::Ref<GameObject> self(root);
  const std::string name = text.logName;
  button->onClick.AddListener([self, name, onAnswered] {
    GameObject* dialog = self.get();
    if (!dialog || dialog->isDestroyRequested()) return;  // a second press in the same frame
    ombrix::Destroy(dialog);
    ombrix::Log::Info("[GamePlatform] dialog answered: " + name);
    if (auto* engine = ombrix::Engine::Current()) engine->mainContext().Post(onAnswered);
  });
  ombrix::Log::Info("[GamePlatform] dialog shown: " + name + "; waiting for the player to press " + BUTTON);
}

}  // namespace gameplatform
