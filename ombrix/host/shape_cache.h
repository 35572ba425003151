// Rounded rectangles and ellipses as cached pictures: each shape's visible part is rasterised once on
// the CPU, in its colour and opacity, with a smooth one-pixel edge (from its signed distance), and then
// only copied.
// Far cheaper for SDL's software renderer than drawing the shape as geometry every frame. Main thread; the textures belong to one SDL renderer.
#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <unordered_map>

#include "ombrix/ui/draw_list.h"

namespace ombrix {

class ShapeCache {
 public:
  ShapeCache() = default;
  ~ShapeCache();
  ShapeCache(const ShapeCache&) = delete;
  ShapeCache& operator=(const ShapeCache&) = delete;

  // Draws the shape of cmd (its rect, radius and colour) within the visible area (screen and clip).
  void Draw(SDL_Renderer* renderer, const DrawCommand& cmd, SDL_Rect visible);
  void EndFrame();
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    std::size_t bytes = 0;
    std::uint64_t lastUsed = 0;
  };
  // What a picture depends on: colour with opacity, kind, size, radius in quarter pixels and the part
  // drawn. Looked up for every shape in every redrawn area, so no key string is formatted.
  using Key = std::array<std::int32_t, 10>;
  struct KeyHash {
    std::size_t operator()(const Key& key) const;
  };
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::uint64_t frame_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace ombrix
