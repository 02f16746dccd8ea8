// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace testing_support {

// A well-mixed number for each index: test images whose every texel differs.
inline uint32_t TexelHash(uint32_t v) {
    v ^= v >> 16, v *= 0x7feb352dU, v ^= v >> 15, v *= 0x846ca68bU;
    return v ^ (v >> 16);
}

}  // namespace testing_support
