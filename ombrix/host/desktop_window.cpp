// The desktop host's window: an SDL2 window with the software renderer, mouse and first finger as the
// pointer, minimised or unfocused as the app's background, the keyboard into the selected input field,
// resizes into the screen size, and a picture redrawn only when the UI changed. Frames are paced to about
// 60 a second, and to 15 once for a few seconds no event has come and the screen's objects have not
// changed (only a sway or a pulse), so an idle screen costs next to no CPU.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "ombrix/audio/audio_device.h"
#include "ombrix/core/application.h"
#include "ombrix/core/automation_targets.h"
#include "ombrix/core/input.h"
#include "ombrix/core/keyboard.h"
#include "ombrix/core/log.h"
#include "ombrix/core/screen.h"
#include "ombrix/host/canvas_renderer.h"
#include "ombrix/host/host_session.h"
#include "ombrix/host/offscreen_renderer.h"
#include "ombrix/host/png_file.h"
#include "ombrix/ui/canvas.h"
#include "ombrix/ui/draw_list.h"
#include "ombrix/ui/event_system.h"
#include "ombrix/ui/text.h"

namespace ombrix {
namespace {

constexpr Uint64 kFrameMilliseconds = 16;
// After this long without an event or a change of the screen's objects (a fight's numbers come and go)
// the window is idle: the sway and the pulse go on at a quarter of the frames. The characters sway by
// whole pixels, each about 13 steps a second, so at 15 frames a second they still take every step; the
// first event after waits at most one such frame (a tap that comes and goes within it is still a tap),
// and the next frames are paced at the full rate again.
constexpr Uint64 kIdleAfterMilliseconds = 3000;
constexpr Uint64 kIdleFrameMilliseconds = 67;

// A sound server's socket or an ALSA playback device. Without either every SDL audio driver fails, and
// ALSA's library prints lines of its own errors on the way; so the game then plays silently from the start.
bool HasSoundOutput() {
  namespace fs = std::filesystem;
  if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
  std::error_code ec;
  if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run)
    for (const char* socket : {"pulse/native", "pipewire-0"})
      if (fs::exists(fs::path(run) / socket, ec)) return true;
  for (const auto& entry : fs::directory_iterator("/dev/snd", ec))
    if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
  return false;
}

void OpenAudio() {
  const char* chosen = std::getenv("SDL_AUDIODRIVER");
  if (!(chosen && *chosen) && !HasSoundOutput()) {
    // No mixer at all rather than SDL's silent driver: that one mixes the music for nobody on a thread
    // woken 43 times a second. A driver chosen by name (SDL_AUDIODRIVER) is still opened, silent or not.
    Log::Warning("Audio: no sound device on this machine; playing silently");
    return;
  }
  AudioDevice::Open(CurrentAppIdentity().audio);  // a device that does not open leaves the game silent too (a warning says so)
}

class DesktopWindow final : public IHostWindow {
 public:
  ~DesktopWindow() override {
    AutomationTargets::SetScreenshotHandler(nullptr);
    canvas_.reset();
    AudioDevice::Close();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  bool Open(const HostOptions& options, std::string* error, bool* badSize) {
    // Without this SDL backs the software renderer with OpenGL under Xvfb: slower, larger, same pixels.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(error, "SDL video did not start");
    if (!StartSdlText(error)) return false;
    if (options.sizeGiven && !FitsTheDisplay(options.width, options.height, error)) {
      if (badSize) *badSize = true;
      return false;
    }
    const std::string& title = options.windowTitle.empty() ? CurrentAppIdentity().name : options.windowTitle;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
    if (!window_) return Fail(error, "cannot open the window");
    SDL_SetWindowMinimumSize(window_, 270, 480);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) return Fail(error, "cannot create the renderer");
    OpenAudio();
    std::string fontError;
    auto fonts = FontSet::Open(GameFontFiles::Find(), &fontError);
    if (!fonts) Log::Warning("Renderer: " + fontError + "; texts are not drawn");
    canvas_ = std::make_unique<CanvasRenderer>(renderer_, std::move(fonts));
    if (!InstallFontMeasurer(&fontError)) Log::Warning("Renderer: " + fontError);
    AutomationTargets::SetScreenshotHandler([this](const std::string& path) { return Screenshot(path); });
    UpdateScreenSize();
    SDL_StartTextInput();
    return true;
  }

  bool PumpEvents() override {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      last_activity_ = SDL_GetTicks64();
      switch (e.type) {
        case SDL_QUIT: return false;
        // The mouse events SDL makes from a touch (SDL_TOUCH_MOUSEID) would tap twice: the finger's own
        // events below are the pointer.
        case SDL_MOUSEBUTTONDOWN:
          if (IsMouse(e.button) && e.button.button == SDL_BUTTON_LEFT)
            Input::QueuePointerDown(ToScreen(float(e.button.x), float(e.button.y)));
          break;
        case SDL_MOUSEBUTTONUP:
          if (IsMouse(e.button) && e.button.button == SDL_BUTTON_LEFT)
            Input::QueuePointerUp(ToScreen(float(e.button.x), float(e.button.y)));
          break;
        case SDL_MOUSEMOTION:
          if (IsMouse(e.motion)) Input::QueuePointerMove(ToScreen(float(e.motion.x), float(e.motion.y)));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: QueueFinger(e.type, e.tfinger); break;
        case SDL_MOUSEWHEEL: {
          int x = 0, y = 0;
          SDL_GetMouseState(&x, &y);
          EventSystem::QueueScroll(ToScreen(float(x), float(y)), {e.wheel.preciseX, e.wheel.preciseY});
          break;
        }
        case SDL_TEXTINPUT: EventSystem::QueueText(e.text.text); break;
        case SDL_KEYDOWN: QueueKey(e.key.keysym.sym); break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED) force_redraw_ = true;
          FollowWindowState(e.window.event);
          break;
        // Where the platform sends its app's life cycle (phones).
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
          suspended_ = true;
          ReportBackground();
          break;
        case SDL_APP_WILLENTERFOREGROUND:
        case SDL_APP_DIDENTERFOREGROUND:
          suspended_ = false;
          ReportBackground();
          break;
        default: break;
      }
    }
    return true;
  }

  void Present() override {
    if (DrawIfChanged(force_redraw_)) PresentDamage();
    force_redraw_ = false;
    WaitForNextFrame();
  }

 private:
  // One sleep to the frame's end (waiting for events instead would pump the display's connection
  // again, several times a frame).
  void WaitForNextFrame() {
    const Uint64 now = SDL_GetTicks64();
    const bool idle = now - last_activity_ >= kIdleAfterMilliseconds;
    const Uint64 next = last_frame_ + (idle ? kIdleFrameMilliseconds : kFrameMilliseconds);
    if (now < next) SDL_Delay(Uint32(next - now));
    last_frame_ = SDL_GetTicks64();
  }

  // The software renderer draws into the window's surface, so the cached pictures are blended straight
  // into it; the surface is asked for each time, since a resize replaces it.
  bool DrawIfChanged(bool force) {
    canvas_->set_target(SDL_GetWindowSurface(window_));
    const bool drew = canvas_->DrawIfChanged(force);
    if (canvas_->wholeListDraws() != whole_list_draws_) {
      whole_list_draws_ = canvas_->wholeListDraws();
      last_activity_ = SDL_GetTicks64();
    }
    return drew;
  }

  // The software renderer draws straight into the window's surface, so only the redrawn areas need
  // to reach the screen; a full redraw presents the whole window.
  void PresentDamage() {
    const auto& damage = canvas_->damage();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (damage.size() == 1 && damage.front().w >= w && damage.front().h >= h) {
      SDL_RenderPresent(renderer_);
      return;
    }
    SDL_RenderFlush(renderer_);
    if (SDL_UpdateWindowSurfaceRects(window_, damage.data(), int(damage.size())) != 0) SDL_RenderPresent(renderer_);
  }

  // The window's own pixels, read back before they are presented (scripts run frames without
  // presenting, so the frame is drawn here first).
  AutomationTargets::Result Screenshot(const std::string& path) {
    Canvas::ForceUpdateCanvases();
    DrawIfChanged(true);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
    if (!shot) return std::string("cannot capture the window: ") + SDL_GetError();
    AutomationTargets::Result result;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, shot->pixels, shot->pitch) != 0)
      result = std::string("cannot read the window's pixels: ") + SDL_GetError();
    else
      result = SavePngFile(shot, path);
    SDL_FreeSurface(shot);
    SDL_RenderPresent(renderer_);
    if (!result) Log::Info("Screenshot: " + path);
    return result;
  }

  // A window larger than every display would open cut off (or not at all).
  static bool FitsTheDisplay(int width, int height, std::string* error) {
    SDL_Rect largest{0, 0, 0, 0};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(i, &bounds) == 0 && bounds.w * bounds.h > largest.w * largest.h) largest = bounds;
    }
    if (largest.w == 0 || (width <= largest.w && height <= largest.h)) return true;
    if (error)
      *error = "--size " + std::to_string(width) + "x" + std::to_string(height) + " does not fit the display (" +
               std::to_string(largest.w) + "x" + std::to_string(largest.h) + "); give a size up to that";
    return false;
  }

  static bool Fail(std::string* error, const std::string& what) {
    if (error) *error = what + ": " + SDL_GetError();
    return false;
  }

  Vector2 ToScreen(float x, float y) const { return {x, float(height_) - y}; }

  template <class MouseEvent>
  static bool IsMouse(const MouseEvent& event) {
    return event.which != SDL_TOUCH_MOUSEID;
  }

  // The first finger down is the pointer, as the mouse is; other fingers are ignored while it is down.
  // Touches SDL makes from the mouse (SDL_MOUSE_TOUCHID) are the mouse's own events already.
  void QueueFinger(Uint32 type, const SDL_TouchFingerEvent& finger) {
    if (finger.touchId == SDL_MOUSE_TOUCHID) return;
    const Vector2 at = ToScreen(finger.x * float(width_), finger.y * float(height_));
    if (type == SDL_FINGERDOWN) {
      if (pointer_finger_) return;
      pointer_finger_ = finger.fingerId;
      Input::QueuePointerDown(at);
      return;
    }
    if (pointer_finger_ != finger.fingerId) return;
    if (type == SDL_FINGERMOTION) {
      Input::QueuePointerMove(at);
    } else {
      Input::QueuePointerUp(at);
      pointer_finger_.reset();
    }
  }

  void UpdateScreenSize() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    width_ = w;
    height_ = h;
    Screen::SetSize(w, h);
    force_redraw_ = true;
  }

  // A minimised window, one without focus and a suspended app are all in the background.
  void FollowWindowState(Uint8 event) {
    if (event == SDL_WINDOWEVENT_MINIMIZED) minimised_ = true;
    else if (event == SDL_WINDOWEVENT_RESTORED || event == SDL_WINDOWEVENT_MAXIMIZED) minimised_ = false;
    else if (event == SDL_WINDOWEVENT_FOCUS_LOST) unfocused_ = true;
    else if (event == SDL_WINDOWEVENT_FOCUS_GAINED) unfocused_ = false;
    else return;
    ReportBackground();
  }

  void ReportBackground() const { Application::SetInBackground(minimised_ || unfocused_ || suspended_); }

  static void QueueKey(SDL_Keycode key) {
    if (key == SDLK_BACKSPACE) EventSystem::QueueKey(EventSystem::Key::Backspace);
    else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) EventSystem::QueueKey(EventSystem::Key::Return);
    else if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) Keyboard::QueueKeyDown(KeyCode::Escape);  // back
    else if (key == SDLK_F2) Keyboard::QueueKeyDown(KeyCode::F2);
  }

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<CanvasRenderer> canvas_;
  bool force_redraw_ = true;
  int width_ = 0, height_ = 0;
  std::optional<SDL_FingerID> pointer_finger_;  // the finger that is the pointer while it is down
  bool minimised_ = false, unfocused_ = false, suspended_ = false;
  Uint64 last_frame_ = 0;
  Uint64 last_activity_ = 0;  // when the last event came or the screen's objects last changed
  std::uint64_t whole_list_draws_ = 0;
};

}  // namespace

std::unique_ptr<IHostWindow> CreateDesktopWindow(const HostOptions& options, std::string* error, bool* badSize) {
  auto window = std::make_unique<DesktopWindow>();
  if (!window->Open(options, error, badSize)) return nullptr;
  return window;
}

}  // namespace ombrix
