// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/audio/ogg_pages.h"

#include <array>
#include <cstring>

namespace engine {
namespace {
// Eight bytes a step through eight tables (each byte's effect eight, seven, ... bytes on): a
// level's track is checked at its load, and a byte at a time was a tenth of a start.
using CrcTables = std::array<std::array<uint32_t, 256>, 8>;

// Built once, on the first call. Table 0 holds the remainder of a single byte, highest bit first,
// and each later table carries the one before it on by one zero byte, which lets OggCrc look up
// eight bytes independently and xor the results.
const CrcTables& Tables() {
    static const CrcTables tables = [] {
        CrcTables t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r << 1) ^ (r & 0x80000000u ? 0x04c11db7u : 0u);
            t[0][i] = r;
        }
        for (size_t k = 1; k < t.size(); ++k)
            for (uint32_t i = 0; i < 256; ++i) t[k][i] = (t[k - 1][i] << 8) ^ t[0][t[k - 1][i] >> 24];
        return t;
    }();
    return tables;
}

uint32_t BigEndian32(const uint8_t* b) {
    return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
}

// Takes and returns the running checksum, so a page can be fed in pieces. 20 bytes go through as
// two steps of eight and four single bytes.
uint32_t OggCrc(uint32_t crc, const uint8_t* bytes, size_t size) {
    const CrcTables& t = Tables();
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const uint32_t high = crc ^ BigEndian32(bytes + i), low = BigEndian32(bytes + i + 4);
        crc = t[7][high >> 24] ^ t[6][(high >> 16) & 0xff] ^ t[5][(high >> 8) & 0xff] ^ t[4][high & 0xff] ^
              t[3][low >> 24] ^ t[2][(low >> 16) & 0xff] ^ t[1][(low >> 8) & 0xff] ^ t[0][low & 0xff];
    }
    for (; i < size; ++i) crc = (crc << 8) ^ t[0][((crc >> 24) ^ bytes[i]) & 0xff];
    return crc;
}

}  // namespace

bool OggPages::Check(const std::vector<uint8_t>& file, std::string& error) {
    size_t at = 0;
    bool endOfStream = false;
    uint32_t firstSerial = 0;
    while (at < file.size()) {
        const size_t left = file.size() - at;
        if (left < 27 || std::memcmp(&file[at], "OggS", 4) != 0) {
            error = left < 27 ? "the file is truncated" : "damaged Ogg page at byte " + std::to_string(at);
            return false;
        }
        const size_t segments = file[at + 26];
        // The page's length is its 27-byte header, the table of segment sizes and their sum: two
        // segments of 255 and 10 give 27 + 2 + 265 = 294. The bound on i keeps the reads inside
        // the file; a table cut short leaves size above left and is refused below.
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments && 27 + i < left; ++i) size += file[at + 27 + i];
        if (size > left) {
            error = "the file is truncated";
            return false;
        }
        // The checksum covers the page with its own field read as zeros.
        const uint8_t* page = &file[at];
        const uint8_t zeros[4] = {};
        uint32_t stored = 0;
        // Stored lowest byte first, hence the walk from the highest byte down.
        for (int i = 25; i >= 22; --i) stored = stored << 8 | page[i];
        if (OggCrc(OggCrc(OggCrc(0, page, 22), zeros, 4), page + 26, size - 26) != stored) {
            error = "damaged Ogg page at byte " + std::to_string(at);
            return false;
        }
        uint32_t serial = 0;
        for (int i = 17; i >= 14; --i) serial = serial << 8 | page[i];
        if (at == 0) firstSerial = serial;
        if (serial != firstSerial) {
            error = "a second stream begins at byte " + std::to_string(at) +
                    " (a chained or multiplexed Ogg file); sounds are files of one stream";
            return false;
        }
        // Overwritten by each page, so the last one decides; an empty file never gets here and is
        // reported as truncated.
        endOfStream = (file[at + 5] & 0x04) != 0;
        at += size;
    }
    if (!endOfStream) error = "the file is truncated";
    return endOfStream;
}

}  // namespace engine
