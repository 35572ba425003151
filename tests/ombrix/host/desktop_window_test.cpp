// The desktop window's events, fed through SDL's own queue with its dummy video driver: a finger is the
// pointer as the mouse is, and a minimised or unfocused window (or a suspended app) is in the background.
#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "ombrix/core/application.h"
#include "ombrix/core/input.h"
#include "ombrix/host/host_session.h"

namespace ombrix {
namespace {

class DesktopWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    Input::Reset();
    Application::SetInBackground(false);
    std::string error;
    window_ = CreateDesktopWindow(HostOptions{}, &error);  // 540 × 960
    ASSERT_TRUE(window_) << error;
  }
  void TearDown() override {
    window_.reset();
    Application::SetInBackground(false);
  }

  // Queues the event as the platform would, and reads it as a frame does.
  void Feed(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    ASSERT_TRUE(window_->PumpEvents());
    Input::BeginFrame();
  }
  void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 1) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = device;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    Feed(event);
  }
  void MouseButton(Uint32 type, int x, int y, Uint32 which) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
    Feed(event);
  }
  void Window(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = what;
    Feed(event);
  }
  void App(SDL_EventType what) {
    SDL_Event event{};
    event.type = what;
    Feed(event);
  }

  std::unique_ptr<IHostWindow> window_;
};

// Screen pixels from the bottom-left corner, as the engine counts them.
MATCHER_P2(PointerAt, x, y, "") { return arg.position.x == float(x) && arg.position.y == float(y); }

TEST_F(DesktopWindowTest, TheFirstFingerIsThePointerAndOthersAreIgnoredWhileItIsDown) {
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  EXPECT_TRUE(Input::RawPointer().down);
  EXPECT_THAT(Input::RawPointer(), PointerAt(270, 720));
  // SDL's mouse made from that touch would tap a second time.
  MouseButton(SDL_MOUSEBUTTONDOWN, 270, 240, SDL_TOUCH_MOUSEID);
  EXPECT_FALSE(Input::RawPointer().down);
  // A second finger neither presses, moves nor lifts the pointer.
  Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f);
  Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f);
  Finger(SDL_FINGERUP, 8, 0.2f, 0.2f);
  EXPECT_FALSE(Input::RawPointer().down || Input::RawPointer().up);
  EXPECT_TRUE(Input::RawPointer().held);
  EXPECT_THAT(Input::RawPointer(), PointerAt(270, 720));
  Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
  EXPECT_THAT(Input::RawPointer(), PointerAt(135, 480));
  Finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
  EXPECT_TRUE(Input::RawPointer().up);
  EXPECT_FALSE(Input::RawPointer().held);
  // Once it is up, the next finger down is the pointer.
  Finger(SDL_FINGERDOWN, 8, 0.0f, 0.0f);
  EXPECT_TRUE(Input::RawPointer().down);
  EXPECT_THAT(Input::RawPointer(), PointerAt(0, 960));
  Finger(SDL_FINGERUP, 8, 0.0f, 0.0f);
}

TEST_F(DesktopWindowTest, TheMouseStillPressesAndTouchesMadeFromItAreIgnored) {
  MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60, 0);
  EXPECT_TRUE(Input::RawPointer().down);
  EXPECT_THAT(Input::RawPointer(), PointerAt(100, 900));
  Finger(SDL_FINGERUP, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
  EXPECT_TRUE(Input::RawPointer().held);
  MouseButton(SDL_MOUSEBUTTONUP, 100, 60, 0);
  EXPECT_TRUE(Input::RawPointer().up);
}

TEST_F(DesktopWindowTest, AMinimisedOrUnfocusedWindowOrASuspendedAppIsInTheBackground) {
  std::vector<bool> heard;
  const int listener = Application::AddBackgroundListener([&](bool background) { heard.push_back(background); });
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_TRUE(Application::isInBackground());
  Window(SDL_WINDOWEVENT_RESTORED);
  EXPECT_TRUE(Application::isInBackground()) << "restored but not focused yet";
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_FALSE(Application::isInBackground());
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  App(SDL_APP_WILLENTERBACKGROUND);
  App(SDL_APP_DIDENTERBACKGROUND);
  EXPECT_TRUE(Application::isInBackground());
  App(SDL_APP_WILLENTERFOREGROUND);
  App(SDL_APP_DIDENTERFOREGROUND);
  EXPECT_FALSE(Application::isInBackground());
  EXPECT_EQ(heard, (std::vector<bool>{true, false, true, false, true, false}));
  Application::RemoveBackgroundListener(listener);
}

}  // namespace
}  // namespace ombrix
