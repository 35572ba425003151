// Draws the UI's drawing list with an SDL renderer: filled rectangles, rounded rectangles and ellipses
// (cached masks with a one-pixel soft edge), clipping rectangles, and text lines from the text cache tinted to their
// colour (an outline drawn first when asked). Main thread; bound to one SDL renderer.
#pragma once
#include <SDL.h>

#include <memory>

#include "ombrix/host/shape_cache.h"
#include "ombrix/host/text_cache.h"
#include "ombrix/ui/draw_list.h"

namespace ombrix {

class CanvasRenderer {
 public:
  // Null with the reason when the game's font cannot be opened (then texts are not drawn).
  CanvasRenderer(SDL_Renderer* renderer, std::unique_ptr<FontSet> fonts);
  // Clears to the page colour and draws the list. Does not present.
  void Draw(const DrawList& list);
  // Draws the current canvases only when something visible changed since the last drawing here (or
  // when forced); answers whether it drew. An idle screen then costs one comparison a frame.
  bool DrawIfChanged(bool force = false);
  TextCache* textCache() { return cache_.get(); }

  static constexpr Color kPageColor{0.07f, 0.10f, 0.15f, 1};

 private:
  void DrawShape(const DrawCommand& cmd);
  void DrawText(const DrawCommand& cmd);
  void SetClip(const DrawCommand& cmd);

  SDL_Renderer* renderer_;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<TextCache> cache_;
  ShapeCache shapes_;
  std::uint64_t drawn_version_ = 0;
  int drawn_width_ = 0, drawn_height_ = 0;
};

// Installs the font-backed measurer for UI layout (a separate set of faces from the renderer's);
// false when the font is missing, leaving the approximate measurer.
bool InstallFontMeasurer(std::string* error);

}  // namespace ombrix
