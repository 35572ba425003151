/*
 * Compiles one multiply-add under this file's own flags.
 */
#include "game/format/strict_float.h"

namespace dreamweave {

// With a = b = 1+2^-12, c = -(1+2^-11): two roundings give 0, fused 2^-24.
float MultiplyThenAdd(float a, float b, float c) { return a * b + c; }

}  // namespace dreamweave
