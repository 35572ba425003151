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
    ++hits_;
  }
  // Only looks changed (colour, fill, text already measured, a position).
  static void MarkVisual() {
    ++visual_;
    ++hits_;
  }
  // Looks changed in a way no hit test can see (an opacity, a move of objects none of which takes
  // pointer events), so what is under a still pointer stays what it was.
  static void MarkLooksOnly() { ++visual_; }
  static std::uint64_t layoutVersion() { return layout_; }
  static std::uint64_t visualVersion() { return visual_; }
  // Moves whenever what a hit test finds under some point may have changed.
  static std::uint64_t hitVersion() { return hits_; }

 private:
  static inline std::uint64_t layout_ = 1;
  static inline std::uint64_t visual_ = 1;
  static inline std::uint64_t hits_ = 1;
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
