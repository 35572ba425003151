// Draws the UI's drawing list with an SDL renderer: filled rectangles, rounded rectangles and ellipses
// (cached pictures with a one-pixel soft edge), clipping rectangles, and text lines from the text cache.
// It tracks damage: each frame's commands are matched in order against the last frame's, and only the
// area that unmatched commands covered or cover now is cleared and redrawn (every command that reaches
// into it, clipped to it), so a small moving shape costs its own area, not the screen's, and the result
// is the same pixels as a full redraw. This relies on the target keeping its pixels between frames (a
// software renderer's surface does); after anything else touched them, call Invalidate. Given the surface
// the renderer draws on, and that surface is XRGB8888, it blends the cached pictures straight into it
// (the same pixels as SDL's copy, several times faster), and keeps the commands that lead the list
// unchanged (the backdrop) drawn in a copy of the target that redrawn areas start from. In a redrawn
// area, what an opaque shape drawn later hides is not drawn at all. Main thread;
// bound to one SDL renderer, which it does not own (it owns its caches' textures).
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "ombrix/core/ombrix_export.h"
#include "ombrix/host/picture_blend.h"
#include "ombrix/host/shape_cache.h"
#include "ombrix/host/text_cache.h"
#include "ombrix/ui/draw_list.h"

namespace ombrix {

class OMBRIX_API CanvasRenderer {
 public:
  // fonts may be null (the game's font could not be opened): then texts are not drawn. target, when
  // given, is the surface renderer draws on (a software renderer's).
  CanvasRenderer(SDL_Renderer* renderer, std::unique_ptr<FontSet> fonts, SDL_Surface* target = nullptr);
  ~CanvasRenderer();
  CanvasRenderer(const CanvasRenderer&) = delete;
  CanvasRenderer& operator=(const CanvasRenderer&) = delete;

  // The surface the renderer now draws on (a window's is replaced when the window is resized).
  void set_target(SDL_Surface* target) { target_ = CanBlendOnto(target) ? target : nullptr; }
  // On by default; off redraws the whole screen every frame (the reference the tracked frames match).
  void set_damageTracking(bool on) { damage_tracking_ = on; }
  // On by default; off builds and compares the whole list on every changed frame (the reference the
  // drawing from changed subtrees is measured against).
  void set_subtreeDrawing(bool on) { subtree_drawing_ = on; }
  // On by default: what an opaque shape drawn later hides is not drawn, and a fading shape is one
  // picture blended at each step's opacity. Off: every command reaching a redrawn area is drawn over all
  // of it, and a fading shape is rasterised again at each step (the reference these are measured against).
  void set_shapeShortcuts(bool on) { shape_shortcuts_ = on; }
  // The next Draw redraws everything (the target's pixels were lost or overwritten).
  void Invalidate() { previous_.clear(); }
  // Brings the target up to date with the list. Does not present.
  void Draw(DrawList list) {
    DrawTaking(list);
    shows_canvases_ = false;
  }
  // Draws the current canvases only when something visible changed since the last drawing here (or
  // when forced, which also redraws in full); answers whether any pixel was redrawn. An idle screen
  // then costs one comparison a frame.
  bool DrawIfChanged(bool force = false);

  // How many changed frames DrawIfChanged drew from the whole list, built again: the screen's objects
  // changed (a fight's numbers come and go), not only their looks (a sway, a pulse).
  std::uint64_t wholeListDraws() const { return whole_list_draws_; }
  // Leading commands the last Draw took from the kept backdrop (0: none).
  std::size_t backdropCommands() const { return backdrop_count_; }
  // The areas the last Draw redrew, disjoint (the whole screen when it drew in full).
  const std::vector<SDL_Rect>& damage() const { return damage_; }
  std::int64_t damagedPixels() const;
  TextCache* textCache() { return cache_.get(); }

  static constexpr Color kPageColor{0.07f, 0.10f, 0.15f, 1};

 private:
  // A command as drawn: its content, the whole pixels it can touch (empty: none) and, for a text, the
  // look and opacity its colours come to (the colours themselves are then cleared from the command).
  struct Drawn {
    DrawCommand command;
    SDL_Rect footprint{};
    SDL_Rect cover{};  // a part of the footprint its pixels wholly hide (empty: none)
    TextLook look;
    Uint8 opacity = 0;
    bool DrawsAs(const Drawn& other) const {
      return opacity == other.opacity && look == other.look && command == other.command;
    }
  };
  // nullopt when the frame needs the full path; else whether any pixel was redrawn.
  std::optional<bool> DrawChangedSubtrees();
  void EndFrame();
  // d as cmd draws, cmd left with the command d held before.
  void Take(DrawCommand& cmd, Drawn& d) const;
  // Draw, taking the commands of list, which is left with older ones for their storage (a list built in
  // place over them allocates little).
  void DrawTaking(DrawList& list);
  SDL_Rect Footprint(const Drawn& d);
  // Sets d's footprint and cover.
  void Place(Drawn& d);
  void FindDamage(std::vector<Drawn>& now);
  void KeepBackdrop(const std::vector<Drawn>& now, bool full);
  void FollowBackdrop(const std::vector<Drawn>& now, std::size_t same);
  void BakeBackdrop(const std::vector<Drawn>& now, std::size_t count);
  void Redraw(const std::vector<Drawn>& now, std::size_t end, const SDL_Rect& area);
  static constexpr std::size_t kUnder = SIZE_MAX;  // in a plan: the backdrop or page under the commands
  void KeepCover(const SDL_Rect& cover);
  void PlanUncovered(std::size_t i, const SDL_Rect& part);
  void DrawUnder(const SDL_Rect& area);
  void SetClip(const SDL_Rect& clip);
  bool BlendStraight(const SDL_Surface* picture, const PictureRuns& runs, const SDL_Rect& place, Uint8 opacity);
  void DrawShape(const DrawCommand& cmd);
  ShapeCache::Picture* ShapePicture(const DrawCommand& cmd, SDL_Rect* place);
  void DrawText(const Drawn& d);
  TextLook LookOf(const DrawCommand& cmd, Uint8* opacity) const;
  SDL_Rect ScreenClip(const DrawCommand& cmd) const;

  SDL_Renderer* renderer_;
  SDL_Surface* target_ = nullptr;  // null: every picture is copied through SDL
  SDL_Rect clip_{};                 // where the command being drawn may draw
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<TextCache> cache_;
  ShapeCache shapes_;
  std::vector<Drawn> previous_;  // what the target shows
  DrawList list_;                // the canvases' list, built again in place on each changed frame
  std::vector<Drawn> spare_;     // the list before previous_, kept for its storage, for the next frame's
  std::vector<SDL_Rect> damage_;
  std::vector<bool> matched_;  // FindDamage's, kept for its storage
  // Redraw's, kept for their storage: the covers met so far, the pieces to draw (command, part) from the
  // top down, and the pieces of the command being planned.
  std::vector<SDL_Rect> covers_;
  std::vector<std::pair<std::size_t, SDL_Rect>> plan_;
  std::vector<SDL_Rect> pieces_, cut_;
  SDL_Surface* backdrop_ = nullptr;  // the first backdrop_count_ commands, drawn, in the target's format
  std::size_t backdrop_count_ = 0;
  std::size_t prefix_floor_ = SIZE_MAX;  // fewest leading commands unchanged in this window of frames
  int floor_frames_ = 0;
  int width_ = 0, height_ = 0;
  bool damage_tracking_ = true;
  bool subtree_drawing_ = true;
  bool shape_shortcuts_ = true;
  std::uint64_t drawn_version_ = 0;
  std::uint64_t whole_list_draws_ = 0;
  int drawn_width_ = 0, drawn_height_ = 0;
  bool shows_canvases_ = false;  // previous_ is the canvases' list as of drawn_version_
  // The subtrees whose looks alone changed, walked again, the ranges of previous_ they stand for, a
  // slot to compare them in, and those that differ, by their place in previous_.
  DrawList changed_;
  std::vector<CommandRange> changed_ranges_;
  Drawn probe_;
  std::vector<std::pair<std::size_t, Drawn>> pending_;
};

// Installs the font-backed measurer for UI layout (a separate set of faces from the renderer's);
// false when the font is missing, leaving the approximate measurer.
OMBRIX_API bool InstallFontMeasurer(std::string* error);

}  // namespace ombrix
