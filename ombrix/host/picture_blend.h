// Blending a picture with per-pixel alpha straight onto an XRGB8888 surface, with the same result, bit
// for bit, as SDL's software blitter gives for an ARGB8888 texture copied with alpha blending (and as a
// copy faded by an opacity beforehand, alpha' = round(alpha * opacity / 255)). SDL visits every pixel
// of the picture one at a time; this skips the transparent runs of each row, copies the opaque ones
// and blends only the rest, eight pixels at a time where AVX2 is there, four where SSE2 is. Blending is most of the cost
// of a screen full of labels and shapes that move.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <vector>

#include "ombrix/core/ombrix_export.h"

namespace ombrix {

// The instruction sets a blend can run on: the widest this processor has, or one named (tests compare
// each with SDL's copy).
enum class BlendKernel { Best, Portable, Sse2, Avx2 };
OMBRIX_API bool HasBlendKernel(BlendKernel kernel);

// Whether BlendPicture can draw onto the surface: 32-bit XRGB (SDL's RGB888).
OMBRIX_API bool CanBlendOnto(const SDL_Surface* target);

// Where the rows of a picture (ARGB8888) have ink: runs of opaque pixels and runs of partly transparent
// ones, left to right, found once per picture.
class OMBRIX_API PictureRuns {
 public:
  PictureRuns() = default;
  explicit PictureRuns(const SDL_Surface* picture);

  struct Run {
    int start = 0, length = 0;
    bool opaque = false;
  };
  const Run* begin(int row) const { return runs_.data() + rows_[std::size_t(row)]; }
  const Run* end(int row) const { return runs_.data() + rows_[std::size_t(row) + 1]; }
  // A large rectangle of opaque runs alone (empty when there is none), in the picture's pixels: what the
  // picture hides wholly of whatever lies under it.
  SDL_Rect OpaqueBlock() const;
  // Whether every opaque run holds the same pixel (a shape's colour), which is then filled in, not
  // copied: half the memory read.
  bool oneOpaquePixel() const { return one_opaque_pixel_; }
  Uint32 opaquePixel() const { return opaque_pixel_; }

 private:
  void NoteOpaque(const Uint32* pixels, int count);

  std::vector<Run> runs_;
  bool any_opaque_ = false, one_opaque_pixel_ = true;
  Uint32 opaque_pixel_ = 0;
  std::vector<std::uint32_t> rows_;  // each row's first run, then the end of the last
};

// A copy of picture with its alphas scaled by opacity, as BlendPicture would fade them, in *faded (an
// ARGB8888 texture of the picture's size, made on first use); faded is then what SDL copies. Null on
// failure.
OMBRIX_API SDL_Texture* FadedTexture(SDL_Renderer* renderer, const SDL_Surface* picture, Uint8 opacity,
                                     SDL_Texture** faded);

// Blends the part from of picture at (x, y) of target, its alphas scaled by opacity. runs are the
// picture's. The part and the place must lie within the picture and the target (clip first).
// A kernel this processor lacks blends nothing.
OMBRIX_API void BlendPicture(const SDL_Surface* picture, const PictureRuns& runs, const SDL_Rect& from,
                             SDL_Surface* target, int x, int y, Uint8 opacity = 255,
                             BlendKernel kernel = BlendKernel::Best);

}  // namespace ombrix
