// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The page layer of an Ogg file, checked before any decoding: every page whole, its checksum
// right, and the last page marked as the stream's end. A decoder alone would play noise for
// a damaged page and a shortened sound for a file cut off early; this turns both into a
// load error. A file holds one stream: the decoder's reading of chained files loses memory
// when a later link is damaged, and the game's sounds never chain.
class OggPages {
public:
    // False with `error` saying why.
    static bool Check(const std::vector<uint8_t>& file, std::string& error);
};

}  // namespace engine
