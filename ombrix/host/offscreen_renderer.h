// Renders the canvases without any display: SDL's software renderer on an RGB888 surface of the
// screen's size (pixel-identical to the window's renderer). While installed it answers the automation
// command "screenshot FILE" by bringing layout up to date, drawing the current frame and writing a PNG.
// Main thread.
#pragma once
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "ombrix/core/ombrix_export.h"
#include "ombrix/host/canvas_renderer.h"

namespace ombrix {

class OMBRIX_API OffscreenRenderer {
 public:
  // Null with the reason when SDL's fonts or images cannot start.
  static std::unique_ptr<OffscreenRenderer> Create(std::string* error);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  // Draws the current frame at the current screen size; the surface stays valid until the next call.
  SDL_Surface* RenderFrame();
  // Renders and writes a PNG; an error text, or none.
  std::optional<std::string> SaveScreenshot(const std::string& path);
  // Makes "screenshot FILE" use this renderer until it is destroyed.
  void InstallAsScreenshotTarget();

 private:
  OffscreenRenderer() = default;
  bool EnsureSize(int width, int height, std::string* error);

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<CanvasRenderer> canvas_;
  std::string font_error_;
  bool installed_ = false;
};

// SDL_ttf and SDL_image, started once per process; false with the reason when they cannot.
OMBRIX_API bool StartSdlText(std::string* error);

}  // namespace ombrix
