/*
 * Compile-time checks of SizeWithinLimits: smallest size, zero side, oversized side.
 */
#include "codec/pixel_limits.h"

static_assert(codec::SizeWithinLimits(1, 1));
static_assert(!codec::SizeWithinLimits(0, 1));
static_assert(!codec::SizeWithinLimits(codec::MaxSide + 1, 1));
