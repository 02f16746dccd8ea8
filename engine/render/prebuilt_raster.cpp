// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/prebuilt_raster.h"

#include <SDL.h>
#include <zstd.h>

#include <cstdio>
#include <cstring>

#include "engine/platform/c_file.h"
#include "engine/platform/safe_file.h"
#include "engine/render/raster_cache.h"

namespace engine {
namespace {
// Bumped whenever the layout changes; the texels follow the raster cache's own version.
constexpr char kMagic[8] = {'S', 'W', 'P', 'R', 'E', '0', '0', '1'};
// The build pays once for the smallest files: a backdrop takes a few seconds.
constexpr int kLevel = 19;
constexpr size_t kChunk = 256 << 10;

// Written and read as raw memory, so field order, sizes and the machine's byte order are the file
// format: 8 + 2 * 8 + 4 * 4 = 40 bytes, with no padding between fields.
struct Header {
    char magic[8];
    std::uint64_t hash, svgBytes;
    std::uint32_t width, height;
    std::uint32_t opaque, unused;  // every texel fully opaque: known before a texel is read
};

}  // namespace

struct PrebuiltRaster::Opened {
    CFile file;
};

PrebuiltRaster::PrebuiltRaster() = default;
PrebuiltRaster::~PrebuiltRaster() = default;

bool PrebuiltRaster::Supported() { return true; }

bool PrebuiltRaster::Write(const std::filesystem::path& file, const std::string& svg, const SDL_Surface& image,
                           std::string& error) {
    // Rows of a surface may be padded to its pitch; the file holds them end to end. The pixels are
    // taken as four bytes each, with no conversion here.
    const size_t row = static_cast<size_t>(image.w) * 4;
    std::vector<std::uint8_t> texels(row * static_cast<size_t>(image.h));
    for (int y = 0; y < image.h; ++y)
        std::memcpy(texels.data() + row * static_cast<size_t>(y),
                    static_cast<const std::uint8_t*>(image.pixels) + y * image.pitch, row);
    bool opaque = true;
    for (size_t i = 3; i < texels.size() && opaque; i += 4) opaque = texels[i] == 255;
    // The bound is the largest size the compressed texels can reach, so the output never runs out
    // of room.
    std::vector<std::uint8_t> packed(ZSTD_compressBound(texels.size()));
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, kLevel);
    // The checksum lets the decompression in ReadRows refuse texels damaged on disc.
    ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
    const size_t size = ZSTD_compress2(context, packed.data(), packed.size(), texels.data(), texels.size());
    ZSTD_freeCCtx(context);
    if (ZSTD_isError(size)) {
        error = std::string("cannot compress: ") + ZSTD_getErrorName(size);
        return false;
    }
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.hash = RasterCache::ContentHash(svg);
    header.svgBytes = svg.size();
    header.width = static_cast<std::uint32_t>(image.w);
    header.height = static_cast<std::uint32_t>(image.h);
    header.opaque = opaque;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    bytes.append(reinterpret_cast<const char*>(packed.data()), size);
    return SafeFile::Replace(file, bytes, error);
}

bool PrebuiltRaster::Open(const std::filesystem::path& file, const std::string& svg) {
    // Reset first, so a failed Open leaves a size of 0 by 0 and nothing to read, even after an
    // earlier success.
    opened_.reset();
    width_ = height_ = 0;
    opaque_ = false;
    auto opened = std::make_unique<Opened>();
    opened->file.reset(std::fopen(file.c_str(), "rb"));
    Header header{};
    // The length is compared before the hash, so an SVG of another length is refused without
    // hashing it. The limit on each side keeps the texels within 16384 * 16384 * 4 bytes, 1 GiB.
    if (!opened->file || std::fread(&header, sizeof header, 1, opened->file.get()) != 1 ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.svgBytes != svg.size() ||
        header.hash != RasterCache::ContentHash(svg) || header.width == 0 || header.height == 0 ||
        header.width > 16384 || header.height > 16384)
        return false;
    width_ = static_cast<int>(header.width), height_ = static_cast<int>(header.height);
    opaque_ = header.opaque != 0;
    // The file stays open just past the header, where ReadRows goes on.
    opened_ = std::move(opened);
    return true;
}

bool PrebuiltRaster::ReadRows(std::uint8_t* rows, std::ptrdiff_t pitch) {
    if (!opened_) return false;
    // Taking the file out closes it on every return below and makes a second call return false;
    // the size and opacity remain.
    const CFile file = std::move(opened_->file);
    opened_.reset();
    std::vector<std::uint8_t> packed;
    // Grows by a chunk, then trims to what arrived. A packed part of 300 KiB comes as 256, 44 and
    // 0 KiB, and the 0 ends the loop.
    for (size_t got = 1; got > 0;) {
        packed.resize(packed.size() + kChunk);
        got = std::fread(packed.data() + packed.size() - kChunk, 1, kChunk, file.get());
        packed.resize(packed.size() - kChunk + got);
    }
    // One frame of exactly the texels, decoded at once into the rows laid end to end (far
    // quicker than a stream's window), then spread out to their pitch from the last one up.
    const size_t row = static_cast<size_t>(width_) * 4, texels = row * static_cast<size_t>(height_);
    // The frame must declare exactly the size the caller made room for before anything is decoded
    // into rows, and must end where the file does, so a cut-off file or trailing bytes are
    // refused.
    if (ZSTD_getFrameContentSize(packed.data(), packed.size()) != texels ||
        ZSTD_findFrameCompressedSize(packed.data(), packed.size()) != packed.size() ||
        ZSTD_decompress(rows, texels, packed.data(), packed.size()) != texels)
        return false;
    // Needs a pitch of at least a row. With rows of 12 bytes and a pitch of 20, row 2 moves from
    // 24 to 40, then row 1 from 12 to 20; from the top down, row 1 would overwrite the start of
    // row 2. Source and target can overlap, hence memmove.
    if (pitch != static_cast<std::ptrdiff_t>(row))
        for (int y = height_ - 1; y > 0; --y) std::memmove(rows + y * pitch, rows + row * static_cast<size_t>(y), row);
    return true;
}

}  // namespace engine
