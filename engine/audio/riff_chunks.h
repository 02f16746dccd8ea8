// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The chunk layer of a WAV file, checked before the reader sees it: a chunk that claims more
// bytes than the file holds is a truncated or crafted file, and the reader would otherwise
// allocate what the header claims (gigabytes from a 70-byte file) before finding out.
class RiffChunks {
public:
    // False with `error` saying why.
    static bool Check(const std::vector<uint8_t>& file, std::string& error);
};

}  // namespace engine
