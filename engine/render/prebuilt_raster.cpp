// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/prebuilt_raster.h"

#include <SDL.h>
#include <zstd.h>

#include <cstdio>
#include <cstring>
#include <system_error>

#include "engine/render/raster_cache.h"

namespace engine {
namespace {
// Bumped whenever the layout changes; the texels follow the raster cache's own version.
constexpr char kMagic[8] = {'S', 'W', 'P', 'R', 'E', '0', '0', '1'};
// The build pays once for the smallest files: a backdrop takes a few seconds.
constexpr int kLevel = 19;
constexpr size_t kChunk = 64 << 10;

struct Header {
    char magic[8];
    std::uint64_t hash, svgBytes;
    std::uint32_t width, height;
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;
}  // namespace

struct PrebuiltRaster::Stream {
    File file;
    std::vector<std::uint8_t> in = std::vector<std::uint8_t>(kChunk);
    ZSTD_inBuffer input{nullptr, 0, 0};
    ZSTD_DCtx* context = ZSTD_createDCtx();
    ~Stream() { ZSTD_freeDCtx(context); }

    // More of the file into the input; false at its end.
    bool Refill() {
        const size_t got = std::fread(in.data(), 1, in.size(), file.get());
        input = {in.data(), got, 0};
        return got > 0;
    }
    // Decodes until `out` is full or, with an empty `out`, until the frame ends; false when the
    // file is damaged or ends first.
    bool Decode(ZSTD_outBuffer& out, size_t& left) {
        while (out.pos < out.size || (out.size == 0 && left != 0)) {
            if (input.pos == input.size && !Refill()) return false;
            const size_t read = input.pos, made = out.pos;
            left = ZSTD_decompressStream(context, &out, &input);
            if (ZSTD_isError(left)) return false;
            // The frame ended short, or holds more than its texels.
            if ((left == 0 && out.pos < out.size) || (input.pos == read && out.pos == made)) return false;
        }
        return true;
    }
};

PrebuiltRaster::PrebuiltRaster() = default;
PrebuiltRaster::~PrebuiltRaster() = default;

bool PrebuiltRaster::Supported() { return true; }

bool PrebuiltRaster::Write(const std::filesystem::path& file, const std::string& svg, const SDL_Surface& image,
                           std::string& error) {
    const size_t row = static_cast<size_t>(image.w) * 4;
    std::vector<std::uint8_t> texels(row * static_cast<size_t>(image.h));
    for (int y = 0; y < image.h; ++y)
        std::memcpy(texels.data() + row * static_cast<size_t>(y),
                    static_cast<const std::uint8_t*>(image.pixels) + y * image.pitch, row);
    std::vector<std::uint8_t> packed(ZSTD_compressBound(texels.size()));
    ZSTD_CCtx* context = ZSTD_createCCtx();
    ZSTD_CCtx_setParameter(context, ZSTD_c_compressionLevel, kLevel);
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
    std::filesystem::path partial = file;
    partial += ".partial";
    bool ok = false;
    {
        File out(std::fopen(partial.c_str(), "wb"));
        ok = out && std::fwrite(&header, sizeof header, 1, out.get()) == 1 &&
             std::fwrite(packed.data(), 1, size, out.get()) == size && std::fflush(out.get()) == 0;
    }
    std::error_code failed;
    if (ok) std::filesystem::rename(partial, file, failed);
    if (!ok || failed) {
        std::filesystem::remove(partial, failed);
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

bool PrebuiltRaster::Open(const std::filesystem::path& file, const std::string& svg) {
    stream_.reset();
    width_ = height_ = 0;
    auto stream = std::make_unique<Stream>();
    stream->file.reset(std::fopen(file.c_str(), "rb"));
    Header header{};
    if (!stream->file || !stream->context || std::fread(&header, sizeof header, 1, stream->file.get()) != 1 ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.svgBytes != svg.size() ||
        header.hash != RasterCache::ContentHash(svg) || header.width == 0 || header.height == 0 ||
        header.width > 16384 || header.height > 16384)
        return false;
    width_ = static_cast<int>(header.width), height_ = static_cast<int>(header.height);
    stream_ = std::move(stream);
    return true;
}

bool PrebuiltRaster::ReadRows(std::uint8_t* rows, std::ptrdiff_t pitch) {
    if (!stream_) return false;
    const std::unique_ptr<Stream> stream = std::move(stream_);
    size_t left = 1;
    for (int y = 0; y < height_; ++y) {
        ZSTD_outBuffer out{rows + y * pitch, static_cast<size_t>(width_) * 4, 0};
        if (!stream->Decode(out, left)) return false;
    }
    // The frame's end (its checksum), and nothing after it.
    ZSTD_outBuffer end{nullptr, 0, 0};
    return (left == 0 || stream->Decode(end, left)) && stream->input.pos == stream->input.size &&
           std::fgetc(stream->file.get()) == EOF;
}

}  // namespace engine
