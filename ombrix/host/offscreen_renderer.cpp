// Offscreen drawing and PNG screenshots.
#include "ombrix/host/offscreen_renderer.h"

#include <algorithm>

#include <SDL_image.h>
#include <SDL_ttf.h>

#include "ombrix/core/automation_targets.h"
#include "ombrix/core/log.h"
#include "ombrix/core/screen.h"
#include "ombrix/host/png_file.h"
#include "ombrix/ui/canvas.h"

namespace ombrix {

bool StartSdlText(std::string* error) {
  // TTF_Init counts its calls, so repeated calls here must not start it again.
  if (!TTF_WasInit() && TTF_Init() != 0) {
    if (error) *error = std::string("SDL_ttf did not start: ") + TTF_GetError();
    return false;
  }
  // IMG_Init answers a mask of the loaded formats, so the PNG bit is tested, not a zero for
  // success.
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    if (error) *error = std::string("SDL_image did not start: ") + IMG_GetError();
    return false;
  }
  return true;
}

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(std::string* error) {
  if (!StartSdlText(error)) return nullptr;
  std::unique_ptr<OffscreenRenderer> r(new OffscreenRenderer());
  std::string measureError;
  // Only a warning: a renderer without a font measurer is still returned and draws everything but
  // texts.
  if (!InstallFontMeasurer(&measureError)) Log::Warning("Renderer: " + measureError + "; texts are not drawn");
  return r;
}

OffscreenRenderer::~OffscreenRenderer() {
  // The handler holds a bare pointer to this object, so it goes before anything it would draw
  // with.
  if (installed_) AutomationTargets::SetScreenshotHandler(nullptr);
  // Released in reverse order of creation: the canvas uses the renderer, which draws into the
  // surface.
  canvas_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

bool OffscreenRenderer::EnsureSize(int width, int height, std::string* error) {
  // An unchanged size keeps the surface and its renderer; a new size frees both, and with them the
  // surface an earlier RenderFrame returned.
  if (surface_ && surface_->w == width && surface_->h == height) return true;
  canvas_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  // Cleared so that, if no surface can be made, the check below sees null and not the freed
  // renderer.
  renderer_ = nullptr;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    if (error) *error = std::string("cannot create the offscreen renderer: ") + SDL_GetError();
    return false;
  }
  auto fonts = FontSet::Open(GameFontFiles::Find(), &font_error_);
  canvas_ = std::make_unique<CanvasRenderer>(renderer_, std::move(fonts), surface_);
  return true;
}

SDL_Surface* OffscreenRenderer::RenderFrame() {
  std::string error;
  // Sizes below 1 are raised to 1: a 0 x 720 screen is drawn as 1 x 720.
  if (!EnsureSize(std::max(1, Screen::width()), std::max(1, Screen::height()), &error)) {
    Log::Error("Renderer: " + error);
    return nullptr;
  }
  Canvas::ForceUpdateCanvases();
  canvas_->Draw(BuildDrawList());
  // SDL may queue drawing commands; flushing puts them into the surface before the caller reads
  // its pixels directly.
  SDL_RenderFlush(renderer_);
  return surface_;
}

std::optional<std::string> OffscreenRenderer::SaveScreenshot(const std::string& path) {
  SDL_Surface* surface = RenderFrame();
  if (!surface) return "the frame could not be drawn";
  if (auto why = SavePngFile(surface, path)) return why;
  Log::Info("Screenshot: " + path);
  return std::nullopt;
}

void OffscreenRenderer::InstallAsScreenshotTarget() {
  installed_ = true;
  AutomationTargets::SetScreenshotHandler([this](const std::string& path) { return SaveScreenshot(path); });
}

}  // namespace ombrix
