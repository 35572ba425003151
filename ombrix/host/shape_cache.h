// Rounded rectangles and ellipses as cached pictures: each shape's visible part is rasterised once on
// the CPU, in its colour (and, asked for, its opacity), with a smooth one-pixel edge (from its signed
// distance), and then only copied: far cheaper than drawing the shape as geometry every frame. Main thread; the textures
// belong to one SDL renderer.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <unordered_map>

#include "ombrix/core/ombrix_export.h"
#include "ombrix/host/picture_blend.h"
#include "ombrix/ui/draw_list.h"

namespace ombrix {

class OMBRIX_API ShapeCache {
 public:
  ShapeCache() = default;
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  struct Picture {
    SDL_Surface* pixels = nullptr;  // ARGB8888
    PictureRuns runs;
    SDL_Rect opaque{};  // a rectangle of it that is wholly opaque, in its pixels
    SDL_Texture* texture = nullptr;  // made from the pixels when first drawn through SDL
    SDL_Texture* faded = nullptr;    // the pixels at fadedOpacity, for SDL
    Uint8 fadedOpacity = 255;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
  };
  // The picture of cmd's shape (its rect, radius and colour) within the visible area (screen and clip)
  // and the place it goes; null when none of it shows. Opaque unless withOpacity bakes the colour's
  // opacity in: a fading shape is then one picture blended at each step's opacity, not one per step.
  Picture* Get(const DrawCommand& cmd, SDL_Rect visible, SDL_Rect* place, bool withOpacity = false);
  // The picture as a texture of the renderer, its alphas scaled by opacity; null on failure.
  SDL_Texture* Texture(SDL_Renderer* renderer, Picture& picture, Uint8 opacity = 255);
  void EndFrame();
  std::size_t size() const { return entries_.size(); }

 private:
  // What a picture depends on: colour with opacity, kind, size, radius in quarter pixels and the part
  // drawn. Looked up for every shape in every redrawn area, so no key string is formatted.
  using Key = std::array<std::int32_t, 10>;
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  std::unordered_map<Key, Picture, KeyHash> entries_;
  std::uint64_t frame_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace ombrix
