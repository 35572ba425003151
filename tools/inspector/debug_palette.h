// The one palette of the debugging screens (the advert inspector and the demo controller): a dark page,
// cyan accents and slate buttons, so the tools read as one set apart from the game's own look.
// Plain constants; relies on the ombrix colour type alone.
#pragma once
#include "ombrix/core/math.h"

namespace dreamweave::tools::debug_palette {

using ombrix::Color;

inline constexpr Color kPage{0.07f, 0.10f, 0.15f, 1};
inline constexpr Color kPanel{0.12f, 0.15f, 0.19f, 1};
inline constexpr Color kCard{0.04f, 0.06f, 0.09f, 0.97f};  // a panel over the scene, nearly opaque
inline constexpr Color kListBack{0.09f, 0.11f, 0.15f, 1};
inline constexpr Color kBox{0.18f, 0.22f, 0.28f, 1};
inline constexpr Color kAccent{0, 0.83f, 1, 1};
inline constexpr Color kWhite{1, 1, 1, 1};
inline constexpr Color kText{0.92f, 0.95f, 1, 1};
inline constexpr Color kLabel{0.82f, 0.86f, 0.92f, 1};
inline constexpr Color kMuted{0.62f, 0.68f, 0.77f, 1};
inline constexpr Color kWarning{1, 0.62f, 0.35f, 1};
inline constexpr Color kButton{0.21f, 0.32f, 0.45f, 1};
inline constexpr Color kDisabled{0.40f, 0.43f, 0.48f, 1};  // a button that cannot act

}  // namespace dreamweave::tools::debug_palette
