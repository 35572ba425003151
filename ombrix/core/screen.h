// The screen the host presents: size in pixels and the safe area (outside notches and rounded corners).
// Set by the host; read on the main thread.
#pragma once
#include "ombrix/core/math.h"
#include "ombrix/core/ombrix_export.h"

namespace ombrix {

enum class ScreenOrientation { Portrait, Landscape };

class OMBRIX_API Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static Rect safeArea() { return safe_area_; }
  static ScreenOrientation orientation() {
    return width_ > height_ ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
  }
  // Sets the size; the safe area becomes the whole screen unless given.
  static void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
    safe_area_ = {0, 0, float(width), float(height)};
  }
  static void SetSafeArea(Rect area) { safe_area_ = area; }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
  static inline Rect safe_area_{0, 0, 1080, 1920};
};

}  // namespace ombrix
