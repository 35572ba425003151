// A canvas renderer on an offscreen RGB888 surface of its own (SDL's software renderer, as the headless
// host draws), for tests and benchmarks that compare or time frames. Its pictures are blended straight
// onto the surface, as the headless host's are, unless throughSdl asks for SDL's own copies (the
// reference those blends must match). Needs SDL_ttf started.
#pragma once
#include <SDL.h>

#include <cstring>
#include <memory>
#include <string>

#include "ombrix/host/canvas_renderer.h"

namespace dreamweave::testing {

struct OffscreenTarget {
  OffscreenTarget(int width, int height, bool tracked = true, bool throughSdl = false) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    renderer = SDL_CreateSoftwareRenderer(surface);
    std::string error;
    canvas = std::make_unique<ombrix::CanvasRenderer>(renderer,
                                                      ombrix::FontSet::Open(ombrix::GameFontFiles::Find(), &error),
                                                      throughSdl ? nullptr : surface);
    canvas->set_damageTracking(tracked);
  }
  ~OffscreenTarget() {
    canvas.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;

  void Draw(ombrix::DrawList list) {
    canvas->Draw(std::move(list));
    SDL_RenderFlush(renderer);
  }
  Uint32 Pixel(int x, int y) const {
    return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] & 0xFFFFFF;
  }
  // The first row that differs from other's, or -1 when every pixel is the same.
  int FirstDifferentRow(const OffscreenTarget& other) const {
    for (int y = 0; y < surface->h; ++y)
      if (std::memcmp(static_cast<const char*>(surface->pixels) + y * surface->pitch,
                      static_cast<const char*>(other.surface->pixels) + y * other.surface->pitch,
                      std::size_t(surface->w) * 4) != 0)
        return y;
    return -1;
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<ombrix::CanvasRenderer> canvas;
};

}  // namespace dreamweave::testing
