// Draws the UI's drawing list with an SDL renderer: filled rectangles, rounded rectangles and ellipses
// (cached pictures with a one-pixel soft edge), clipping rectangles, and text lines from the text cache
// tinted to their colour (an outline drawn first when asked). The longest run of commands that stayed
// the same from the start of the list for a few frames (the backdrop behind moving characters) is kept
// as one picture and copied, so an animated frame redraws only what follows it. Main thread; bound to
// one SDL renderer, which it does not own (it owns its caches' textures).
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
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;
  // Commands drawn from the cached background in the last Draw (0: drawn in full).
  std::size_t backgroundCommands() const { return used_background_; }
  // On by default; off draws every frame in full.
  void set_backgroundCaching(bool on) { background_caching_ = on; }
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
  void Clear();
  void DrawRange(const std::vector<DrawCommand>& commands, std::size_t from, std::size_t to);
  // Keeps the first count commands as the background picture (false when no target can be made).
  bool CacheBackground(const DrawList& list, std::size_t count);

  SDL_Renderer* renderer_;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<TextCache> cache_;
  ShapeCache shapes_;
  std::vector<DrawCommand> previous_;  // last frame's commands
  SDL_Texture* background_ = nullptr;  // the first cached_count_ of them, drawn
  std::size_t cached_count_ = 0;
  std::size_t stable_prefix_ = 0;
  int stable_frames_ = 0;
  std::size_t used_background_ = 0;
  int background_width_ = 0, background_height_ = 0;
  bool background_caching_ = true;
  std::uint64_t drawn_version_ = 0;
  int drawn_width_ = 0, drawn_height_ = 0;
};

// Installs the font-backed measurer for UI layout (a separate set of faces from the renderer's);
// false when the font is missing, leaving the approximate measurer.
bool InstallFontMeasurer(std::string* error);

}  // namespace ombrix
