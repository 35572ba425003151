// A process-wide change counter for the UI: every setter that alters layout or looks bumps it, so the
// layout stage and the renderer can skip frames in which nothing changed. Main thread.
#pragma once
#include <cstdint>

namespace ombrix {

class UiChanges {
 public:
  // Something visible changed; layout must be recomputed before the next picture.
  static void MarkLayout() {
    ++layout_;
    ++visual_;
  }
  // Only looks changed (colour, opacity, fill, text already measured).
  static void MarkVisual() { ++visual_; }
  static std::uint64_t layoutVersion() { return layout_; }
  static std::uint64_t visualVersion() { return visual_; }

 private:
  static inline std::uint64_t layout_ = 1;
  static inline std::uint64_t visual_ = 1;
};

// Assigns and marks a change only when the value differs.
template <class T>
bool SetIfChanged(T& field, const T& value, bool layout = true) {
  if (field == value) return false;
  field = value;
  layout ? UiChanges::MarkLayout() : UiChanges::MarkVisual();
  return true;
}

}  // namespace ombrix
