// What the canvases look like this frame, as a flat list of drawing commands in screen pixels (top-left
// origin, y down), so that a renderer only rasterises and tests can read the picture without one.
// Built from the enabled root canvases in drawing order. Main thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ombrix/core/math.h"
#include "ombrix/core/ombrix_export.h"
#include "ombrix/ui/graphic.h"
#include "ombrix/ui/rect_transform.h"
#include "ombrix/ui/text.h"

namespace ombrix {

struct PixelRect {
  float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
  friend bool operator==(PixelRect, PixelRect) = default;
};

struct DrawCommand {
  enum class Kind { Shape, Text };
  Kind kind = Kind::Shape;
  PixelRect rect;
  Color color;
  std::optional<PixelRect> clip;
  // Shapes
  Image::Shape shape = Image::Shape::Rectangle;
  float radius = 0;  // pixels
  // Texts: one entry per line, each with its box; the renderer aligns the line's picture in its box.
  struct Line {
    std::string text;
    PixelRect box;
    friend bool operator==(const Line&, const Line&) = default;
  };
  std::vector<Line> lines;
  int pixelSize = 0;
  FontStyle style = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  std::optional<Color> outline;
  int outlinePixels = 0;
  const GameObject* source = nullptr;
  friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

// Commands [first, end) of a built list.
struct CommandRange {
  std::size_t first = 0, end = 0;
  friend bool operator==(CommandRange, CommandRange) = default;
};

struct DrawList {
  int width = 0, height = 0;  // screen pixels
  std::vector<DrawCommand> commands;
  // What the build noted of its walk, for walking changed subtrees alone later (the commands may have
  // been handed on since): the walk's plan, the commands each object's subtree drew, by its place in
  // that plan (stale below an object that drew nothing), and whether it drew a caret, which follows a
  // text that may lie outside its field's subtree.
  struct WalkNotes {
    std::uint64_t plan = 0;
    std::vector<CommandRange> subtrees;
    bool caret = false;
    // A subtree walked alone since: its object's rect, scaling and opacity then, its corner on the
    // screen, and how far (screen pixels) it may move from there before any command snaps differently.
    struct Reach {
      std::size_t part = 0;
      Rect world;
      UiScaling scaling;
      float alpha = 1;
      float x = 0, y = 0;
      float left = -1e9f, right = 1e9f, up = -1e9f, down = 1e9f;
    };
    std::vector<Reach> alone;
  } notes;
};

// The picture of every enabled root canvas, for a screen of the current Screen size.
OMBRIX_API DrawList BuildDrawList();
// The same into list, replacing what it held but keeping its storage: a renderer that builds the list
// on every changed frame allocates it once.
OMBRIX_API void BuildDrawList(DrawList& list);

// For a caller whose picture is the full build `built` with only changes confined to some objects'
// subtrees (a move, a fade; see UiChanges) made since, up to visual version since: when every change of
// looks after since was of that kind too, those subtrees' commands as they are now, into list in order,
// and in subtrees the range of built's list each one replaces; every other command of built stands as
// it is. False when that cannot stand for a full build: something else changed, the hierarchy or the
// canvases did, or a subtree now draws a different number of commands.
// A subtree whose object only moved since it was last walked alone, by less than makes any of its
// commands snap to other pixels, is not walked again: what it drew stands. Snapping is as a renderer
// draws: a shape's corner and size to the nearest pixel, a clip's corner down and its size up; a text
// is compared as it is. built's notes keep track of these walks.
OMBRIX_API bool BuildChangedSubtrees(std::uint64_t since, DrawList& built, DrawList& list,
                                     std::vector<CommandRange>& subtrees);

}  // namespace ombrix
