// Screen-space canvases and what hangs off them: the scaler that maps the 1080 x 1920 reference onto
// the screen, the raycaster that lets the event system hit its graphics, group opacity and rectangular
// clipping masks. A canvas rebuilds its layout in the engine's Layout stage when something changed.
// Main thread.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "ombrix/core/component.h"
#include "ombrix/core/math.h"
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class OMBRIX_API Canvas : public Component {
 public:
  enum class RenderMode { ScreenSpaceOverlay };
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  bool pixelPerfect = false;
  int sortingOrder = 0;

  // Screen pixels per canvas unit (from the scaler on this object, else 1).
  float scaleFactor() const;
  // The letterboxed area of the screen when the scaler keeps the reference's shape; none otherwise.
  std::optional<Rect> letterboxArea() const;
  // True when a screen point falls on the bars beside a letterboxed canvas that takes presses.
  static bool IsOnLetterboxBars(Vector2 screenPoint);
  // Enabled root canvases in drawing order (sorting order, then creation). Valid until canvases or the
  // hierarchy change: copy it to change either while walking it.
  static const std::vector<Canvas*>& AllCanvases();
  // Brings every canvas's size and layout up to date now.
  static void ForceUpdateCanvases();
  // Updates only when something changed since the last update (the Layout stage's work).
  static void UpdateCanvasesIfChanged();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void UpdateRootRect();
  int stage_id_ = 0;
};

class OMBRIX_API CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  Vector2 referenceResolution{800, 600};
  float matchWidthOrHeight = 0;  // 0 width, 1 height, between: geometric mix
  float scaleFactor = 1;         // for ConstantPixelSize
  // With ScaleWithScreenSize: keep the reference's shape whatever the window's. The canvas is exactly the
  // reference resolution, scaled to fit whole inside the screen's safe area and centred there; the bars
  // left over stay bare (the host's dark page) and take presses, so nothing behind them acts.
  bool letterbox = false;
  float ScaleFor(int screenWidth, int screenHeight) const;
  // Where the canvas lies on a screen with this safe area, pixels with a lower-left origin.
  Rect LetterboxArea(Rect safeArea) const;
};

// Lets the event system hit this canvas's raycast targets.
class OMBRIX_API GraphicRaycaster : public Component {};

// Opacity for a subtree, and whether it takes input.
class OMBRIX_API CanvasGroup : public Component {
 public:
  float alpha() const { return alpha_; }
  void set_alpha(float a);
  bool interactable = true;
  bool blocksRaycasts = true;

 private:
  float alpha_ = 1;
};

// Clips the drawing and hit-testing of its descendants to its own rectangle.
class OMBRIX_API RectMask2D : public Component {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// The root canvas above the object (itself included), or null.
OMBRIX_API Canvas* RootCanvasOf(const GameObject* object);
// A screen point (pixels, lower-left origin) in the canvas units of the object's root canvas.
OMBRIX_API Vector2 ScreenToCanvasPoint(const GameObject* object, Vector2 screenPoint);

class RectTransform;

// The object's rectangle on the screen, pixels with a lower-left origin, as drawn and hit-tested (its
// canvas's scale and the local scales on the way down); none when it is on no enabled canvas.
OMBRIX_API std::optional<Rect> ScreenRectOf(const GameObject* object);

// Conversions between screen pixels and a rect's own space.
class OMBRIX_API RectTransformUtility {
 public:
  // The screen point relative to the rect's pivot, in canvas units; false when the rect is on no
  // enabled canvas (then local is untouched).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint, Vector2* local);
  static bool RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint);
};

// Intersection of two rectangles (empty when they do not overlap).
OMBRIX_API Rect IntersectRects(Rect a, Rect b);

// True when every canvas group above the object (itself included) lets it interact.
OMBRIX_API bool GroupsAllowInteraction(const GameObject* object);

}  // namespace ombrix
