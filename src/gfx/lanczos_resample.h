#pragma once
// Resamples a picture to another size with the Lanczos filter of three lobes,
// sin(πx)/(πx) · sin(πx/3)/(πx/3) for |x| < 3: the sharpest of the common filters
// that rings little. It runs along rows, then along columns. Where the picture shrinks
// the filter widens by the same factor, so every source pixel counts. Source pixel centres
// sit at (i + ½) × W / W′ − ½; taps that fall outside the picture are left out and the
// rest weigh in proportion. Values are the picture's own (gamma-encoded) values, as
// common editors resample them; a picture with alpha is resampled with its colours
// weighed by alpha, so transparent pixels lend no colour to their neighbours.
//
// `picture` has 3 or 4 channels; width and height must be ≥ 1 (an empty picture or
// size gives an empty image). The result has the picture's channels.

#include "gfx/image.h"

namespace gfx {

// The filter's weight at a distance x, in source pixels of an unscaled filter.
double LanczosWeight(double x);

Image ResampleLanczos3(const Image& picture, int width, int height);

}  // namespace gfx
