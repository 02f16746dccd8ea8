// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/riff_chunks.h"

namespace engine {

// Walks the chunks by their little-endian sizes. The loop condition keeps `left` from wrapping
// below zero, and fewer than 8 bytes at the end are ignored. A 5-byte chunk at 12 puts the next at
// 12 + 8 + 5 + 1 = 26; a missing final pad byte just ends the loop.
bool RiffChunks::Check(const std::vector<uint8_t>& file, std::string& error) {
    size_t at = 12;  // past "RIFF", the size and "WAVE"
    while (at + 8 <= file.size()) {
        uint64_t size = 0;
        for (int i = 7; i >= 4; --i) size = size << 8 | file[at + static_cast<size_t>(i)];
        const size_t left = file.size() - at - 8;
        if (size > left) {
            std::string name;
            for (size_t i = 0; i < 4; ++i) name += file[at + i] >= 0x20 && file[at + i] < 0x7f ? static_cast<char>(file[at + i]) : '?';
            error = "the file is truncated: its \"" + name + "\" chunk claims " + std::to_string(size) + " bytes where " +
                    std::to_string(left) + " remain";
            return false;
        }
        at += 8 + size + (size & 1);  // chunks are padded to an even length
    }
    return true;
}

}  // namespace engine
