// Drawable UI parts: the Graphic base (colour, raycast target, the tint a selectable applies), plain
// textures and sprites, and Image (simple, sliced or horizontally filled; with an engine-drawn shape).
// Graphics draw in hierarchy order within their canvas. Main thread.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ombrix/core/component.h"
#include "ombrix/core/math.h"
#include "ombrix/core/ombrix_export.h"
#include "ombrix/ui/layout_interfaces.h"

namespace ombrix {

class RectTransform;

class OMBRIX_API Graphic : public Component {
 public:
  Color color() const { return color_; }
  void set_color(Color c);
  bool raycastTarget() const { return raycast_target_; }
  void set_raycastTarget(bool on);
  // Moves whenever any graphic's raycastTarget flips. Main thread.
  static std::uint64_t raycastTargetVersion() { return raycast_target_version_; }
  // Multiplied into the colour when drawn (a selectable's state colour).
  Color tint() const { return tint_; }
  void set_tint(Color c);
  // Colour times tint.
  Color drawColor() const;
  RectTransform* rectTransform() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Color color_{1, 1, 1, 1};
  Color tint_{1, 1, 1, 1};
  bool raycast_target_ = true;
  static inline std::uint64_t raycast_target_version_ = 1;
};

// Pixels in memory. Textures here are plain: images draw them as their tint colour (white stays the
// image colour), which is all the game's flat look uses.
struct Texture2D {
  int width = 0, height = 0;
  std::vector<Color> pixels;
  Texture2D(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h)) {}
  void SetPixels(const std::vector<Color>& colours) { pixels = colours; }
};

struct OMBRIX_API Sprite {
  std::shared_ptr<Texture2D> texture;
  Rect rect;
  Vector2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;
  Vector2 borderMin{}, borderMax{};  // slicing borders in pixels (left/bottom, right/top)
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Rect rect, Vector2 pivot,
                                        float pixelsPerUnit);
};

class OMBRIX_API Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal };
  // Engine-drawn outline of the image (the flat game look needs rounded boxes and circles).
  enum class Shape { Rectangle, RoundedRectangle, Ellipse };

  std::shared_ptr<Sprite> sprite() const { return sprite_; }
  void set_sprite(std::shared_ptr<Sprite> s);
  Type type() const { return type_; }
  void set_type(Type t);
  FillMethod fillMethod() const { return FillMethod::Horizontal; }
  float fillAmount() const { return fill_amount_; }
  // Limited to 0..1: a negative value shows an empty bar, a value above 1 a full one; NaN shows empty.
  void set_fillAmount(float amount);
  Shape shape() const { return shape_; }
  void set_shape(Shape s);
  float cornerRadius() const { return corner_radius_; }  // canvas units, rounded rectangles
  void set_cornerRadius(float r);

  // A simple image with a sprite prefers the sprite's size (100 canvas units per sprite unit); sliced
  // and plain images prefer nothing.
  float preferredWidth() const override;
  float preferredHeight() const override;
  float minWidth() const override { return 0; }
  float minHeight() const override { return 0; }

 private:
  std::shared_ptr<Sprite> sprite_;
  Type type_ = Type::Simple;
  float fill_amount_ = 1;
  Shape shape_ = Shape::Rectangle;
  float corner_radius_ = 0;
};

}  // namespace ombrix
