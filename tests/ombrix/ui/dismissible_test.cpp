// Cards closed by the back key (the topmost shown one, one per press) and by a tap on their own dimmed
// backdrop, each through the card's close control.
#include "ombrix/ui/dismissible.h"

#include "ombrix/core/keyboard.h"
#include "ombrix/ui/selectable.h"
#include "tests/ombrix/ui/ui_fixture.h"

namespace ombrix::testing {
namespace {

class DismissibleTest : public UiFixture {
 protected:
  // A full-screen backdrop and a card on it with a close button; the card's root is under parent.
  struct Card {
    GameObject* root;
    Dismissible* dismissal;
    Button* close;
  };
  Card MakeCard(const std::string& name, GameObject* parent, Rect card, Rect close) {
    GameObject* root = CreateUiObject(name, parent);
    root->GetComponent<RectTransform>()->Stretch();
    Image* dim = ImageBox(name + "Dim", {0, 0, 1080, 1920}, root);
    auto* dismissal = dim->gameObject()->AddComponent<Dismissible>();
    Image* face = ImageBox(name + "Card", card, root);
    auto* button = ImageBox(name + "Close", close, face->gameObject())->gameObject()->AddComponent<Button>();
    button->onClick.AddListener([root] { root->SetActive(false); });
    dismissal->closeButton = button;
    return {root, dismissal, button};
  }
  void Back() {
    Keyboard::QueueKeyDown(KeyCode::Escape);
    engine.Step();
  }
};

TEST_F(DismissibleTest, TheBackKeyClosesTheTopmostShownCardOnePerPress) {
  Card panel = MakeCard("Panel", canvasObject, {140, 400, 800, 1000}, {800, 1300, 100, 100});
  Card popup = MakeCard("Popup", panel.root, {240, 700, 600, 400}, {700, 1000, 100, 100});
  Card hidden = MakeCard("Hidden", canvasObject, {140, 400, 800, 1000}, {800, 1300, 100, 100});
  hidden.root->SetActive(false);  // made last, so drawn on top, but not shown
  engine.Step();
  Back();
  EXPECT_FALSE(popup.root->activeSelf());
  EXPECT_TRUE(panel.root->activeSelf());
  Back();
  EXPECT_FALSE(panel.root->activeSelf());
  Back();  // nothing shown: nothing happens
  EXPECT_FALSE(hidden.root->activeSelf());
}

TEST_F(DismissibleTest, ATapOnTheBackdropClosesTheCardAndATapOnTheCardDoesNot) {
  Card panel = MakeCard("Panel", canvasObject, {140, 400, 800, 1000}, {800, 1300, 100, 100});
  engine.Step();
  Tap({540, 900});  // the card's body
  EXPECT_TRUE(panel.root->activeSelf());
  panel.dismissal->closeOnBackdropTap = false;
  Tap({540, 200});  // beside the card, where it must not decide for the player
  EXPECT_TRUE(panel.root->activeSelf());
  panel.dismissal->closeOnBackdropTap = true;
  Tap({540, 200});
  EXPECT_FALSE(panel.root->activeSelf());
}

TEST_F(DismissibleTest, ACardWhoseCloseControlCannotActStaysOpen) {
  Card panel = MakeCard("Panel", canvasObject, {140, 400, 800, 1000}, {800, 1300, 100, 100});
  panel.close->set_interactable(false);
  engine.Step();
  Back();
  Tap({540, 200});
  EXPECT_TRUE(panel.root->activeSelf());
}

}  // namespace
}  // namespace ombrix::testing
