// Screens call the builders repeatedly on the same objects: they must find what is already there.
#include "ombrix/ui/ui_builders.h"

#include "tests/ombrix/ui/ui_fixture.h"

namespace ombrix::testing {
namespace {

using UiBuildersTest = UiFixture;

TEST_F(UiBuildersTest, GetOrAddComponentReusesTheOneAlreadyThere) {
  GameObject* object = CreateUiObject("Row", canvasObject);
  auto* element = GetOrAddComponent<LayoutElement>(object);
  ASSERT_NE(element, nullptr);
  element->set_minHeight(42);
  auto* again = GetOrAddComponent<LayoutElement>(object);
  EXPECT_EQ(again, element);
  EXPECT_EQ(again->minHeight(), 42);
}

}  // namespace
}  // namespace ombrix::testing
