// A process-wide change counter for the UI: every setter that alters layout or looks bumps it, so the
// layout stage and the renderer can skip frames in which nothing changed. Changes confined to one
// object's subtree (a move, a group's opacity) also name that object, so that a renderer can look at
// those subtrees alone when nothing else changed. Main thread.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

class GameObject;

class OMBRIX_API UiChanges {
 public:
  // Something visible changed; layout must be recomputed before the next picture.
  static void MarkLayout() {
    ++layout_;
    ++hits_;
    MarkOther();
  }
  // Only looks changed (colour, fill, text already measured, a position).
  static void MarkVisual() {
    ++hits_;
    MarkOther();
  }
  // Looks changed in a way no hit test can see (an opacity, a move of objects none of which takes
  // pointer events), so what is under a still pointer stays what it was.
  static void MarkLooksOnly() { MarkOther(); }
  // Looks changed within object's subtree and nowhere else (it moved, scaled or faded); hits: what a
  // hit test finds may have changed too.
  static void MarkLooksWithin(const GameObject* object, bool hits);

  static std::uint64_t layoutVersion() { return layout_; }
  static std::uint64_t visualVersion() { return visual_; }
  // Moves whenever what a hit test finds under some point may have changed.
  static std::uint64_t hitVersion() { return hits_; }

  struct Scoped {
    std::uint64_t version;  // the visual version the change made
    const GameObject* object;
  };
  // When every change of looks after visual version `since` was confined to a named subtree: those
  // changes, oldest first (an object may appear more than once). Nothing when some other change came
  // after since, or the record no longer reaches back that far. The objects are for comparing only:
  // one may have been destroyed since (which changes the structure version).
  static std::optional<std::span<const Scoped>> ScopedChangesSince(std::uint64_t since);

 private:
  static void MarkOther() {
    ++visual_;
    scoped_.clear();
    scoped_from_ = visual_;
  }

  static inline std::uint64_t layout_ = 1;
  static inline std::uint64_t visual_ = 1;
  static inline std::uint64_t hits_ = 1;
  // The scoped changes made after visual version scoped_from_, when nothing else changed since then.
  static inline std::vector<Scoped> scoped_;
  static inline std::uint64_t scoped_from_ = 1;
};

inline void UiChanges::MarkLooksWithin(const GameObject* object, bool hits) {
  ++visual_;
  if (hits) ++hits_;
  // A renderer reads back a frame's worth; a long run of scoped changes drops its older half.
  constexpr std::size_t kKept = 256;
  if (scoped_.size() == kKept) {
    scoped_from_ = scoped_[kKept / 2 - 1].version;
    scoped_.erase(scoped_.begin(), scoped_.begin() + kKept / 2);
  }
  scoped_.push_back({visual_, object});
}

inline std::optional<std::span<const UiChanges::Scoped>> UiChanges::ScopedChangesSince(std::uint64_t since) {
  if (since < scoped_from_) return std::nullopt;
  const auto first =
      std::partition_point(scoped_.begin(), scoped_.end(), [since](const Scoped& s) { return s.version <= since; });
  return std::span<const Scoped>(first, scoped_.end());
}

// Assigns and marks a change only when the value differs.
template <class T>
bool SetIfChanged(T& field, const T& value, bool layout = true) {
  if (field == value) return false;
  field = value;
  layout ? UiChanges::MarkLayout() : UiChanges::MarkVisual();
  return true;
}

}  // namespace ombrix
