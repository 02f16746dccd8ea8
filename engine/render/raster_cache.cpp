// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/raster_cache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <system_error>

#include <unistd.h>

#include "engine/platform/c_file.h"
#include "engine/platform/user_folders.h"
#include "engine/render/folder_budget.h"
#include "engine/render/image_header.h"
#include "engine/render/prebuilt_raster.h"
#include "engine/render/premultiplied_image.h"

namespace engine {
namespace {

// Bumped whenever the stored layout or the rasteriser's output changes.
constexpr char kMagic[8] = {'S', 'W', 'R', 'A', 'S', 'T', '0', '1'};

// Above one level's sprites at three times their size (about 130 MB), so a large screen's
// start never evicts what it is about to read.
constexpr std::uintmax_t kCapBytes = 160u << 20;
constexpr std::chrono::hours kUnusedFor{24 * 30};

// Holds one budget at a time, for the last folder asked for; a call with another folder replaces
// it, so a returned reference must not be kept across calls. No lock guards the replacement, so
// storing belongs on one thread at a time.
FolderBudget& Budget(const std::filesystem::path& sprites) {
    static std::optional<FolderBudget> budget;
    if (!budget || budget->folder() != sprites) budget.emplace(sprites, kCapBytes, kUnusedFor);
    return *budget;
}

// Sixteen bytes with no padding, written and read raw in the processor's own byte order. The
// texels follow at once, four bytes each, rows packed without gaps.
struct Header {
    char magic[8];
    std::uint32_t width, height;
};

// The cast matters where `char` is signed: a byte of 0x80 or more would otherwise sign-extend and
// flip the hash's upper 56 bits as well.
std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : bytes) hash = (hash ^ static_cast<std::uint8_t>(c)) * 0x100000001b3ull;
    return hash;
}


// One counter per thread, so adding to it needs no lock, and a thread sees just its own work.
thread_local std::uint64_t pixelsRasterisedHere = 0;

// At `scale` times the size the file declares. A size in whole pixels is read from the file;
// any other is learnt from a natural raster, which costs as much again.
SDL_Surface* RasteriseSvg(const std::string& svg, float scale) {
    // SDL reads the string in place, so `svg` must outlive `data`. An empty string ends here, as
    // SDL refuses a size of zero.
    SDL_RWops* data = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!data) return nullptr;
    // Asked by type, the image library still tries every decoder whose magic matches first.
    const bool isSvg = IMG_isSVG(data);
    const std::optional<ImageHeader::Pixels> declared = ImageHeader::WholeSvgPixels(svg);
    SDL_Surface* loaded = nullptr;
    // With a declared width of 33 and a scale of 1.5, 49.5 rounds to 50 pixels. At scale 1 the
    // plain load below already gives the right size.
    if (isSvg && declared && scale != 1)
        loaded = IMG_LoadSizedSVG_RW(data, static_cast<int>(std::lround(declared->width * scale)),
                                     static_cast<int>(std::lround(declared->height * scale)));
    else if (isSvg)
        loaded = IMG_LoadSVG_RW(data);
    // The first raster served only to learn the natural size; it is freed before the second is
    // made, so both are never in memory together.
    if (loaded && scale != 1 && !declared) {
        const int width = static_cast<int>(std::lround(loaded->w * scale));
        const int height = static_cast<int>(std::lround(loaded->h * scale));
        SDL_FreeSurface(loaded);
        // The first load has read the stream, so the second must start again from its beginning.
        SDL_RWseek(data, 0, RW_SEEK_SET);
        loaded = IMG_LoadSizedSVG_RW(data, width, height);
    }
    SDL_RWclose(data);
    if (!loaded) return nullptr;
    // Widened before multiplying, since the product of two ints could overflow.
    pixelsRasterisedHere += static_cast<std::uint64_t>(loaded->w) * static_cast<std::uint64_t>(loaded->h);
    // RGBA32 means bytes r, g, b, a in memory on any processor, the layout entries are stored in.
    // The conversion makes a new surface, so `loaded` is freed whether or not it succeeds.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

}  // namespace

std::uint64_t RasterCache::PixelsRasterisedHere() { return pixelsRasterisedHere; }

std::uint64_t RasterCache::ContentHash(const std::string& svg) { return Fnv1a(svg); }

// Scales that round to the same hundredth share a name: 1.333 and 1.334 both give 133.
long RasterCache::Hundredths(float scale) { return std::lround(scale * 100); }

// Appends to the last part of the path instead of adding a folder: `rasters/ship` at 1.5 becomes
// `rasters/ship-x150.raster.zst`.
std::filesystem::path RasterCache::PrebuiltFile(const std::filesystem::path& stem, float scale) {
    std::filesystem::path file = stem;
    file += "-x" + std::to_string(Hundredths(scale)) + ".raster.zst";
    return file;
}

std::filesystem::path RasterCache::Folder() { return UserFolders::Cache(); }

// The length stands beside the hash, so two files must agree in both to share an entry. The
// longest name is 66 characters, which fits the buffer. An empty path tells callers to leave the
// cache out.
std::filesystem::path RasterCache::EntryFor(const std::string& svg, float scale) {
    const std::filesystem::path folder = Folder();
    if (folder.empty()) return {};
    char name[80];
    std::snprintf(name, sizeof name, "%016llx-%zu-x%ld.raster", static_cast<unsigned long long>(Fnv1a(svg)),
                  svg.size(), Hundredths(scale));
    return folder / "sprites" / name;
}

namespace {
// An entry's file, read up to its texels, and its size; null when it is not an entry.
CFile Opened(const std::filesystem::path& entry, int& width, int& height) {
    CFile file(std::fopen(entry.c_str(), "rb"));
    Header header{};
    // Checked before anything is allocated from the header: at the limit of 16384 a side, the
    // texels come to 1 GiB. On refusal `width` and `height` keep the caller's values.
    if (!file || std::fread(&header, sizeof header, 1, file.get()) != 1 ||
        std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.width == 0 || header.height == 0 ||
        header.width > 16384 || header.height > 16384)
        return nullptr;
    width = static_cast<int>(header.width), height = static_cast<int>(header.height);
    return file;
}

// Reads the texels into rows `pitch` bytes apart; false for a short entry (a full disc, a crash
// while storing), which is rasterised again, never shown.
bool ReadRows(std::FILE* file, int width, int height, std::uint8_t* rows, std::ptrdiff_t pitch) {
    // Row by row, because a surface's pitch may exceed width × 4 while the file has no padding.
    for (int y = 0; y < height; ++y)
        if (std::fread(rows + y * pitch, 4, static_cast<size_t>(width), file) != static_cast<size_t>(width))
            return false;
    // The file must end with the last texel: a 2 × 3 image is 16 + 24 = 40 bytes, and a 41st
    // refuses it.
    return std::fgetc(file) == EOF;
}

SDL_Surface* ReadPrebuilt(const std::filesystem::path& file, const std::string& svg) {
    PrebuiltRaster built;
    if (!built.Open(file, svg)) return nullptr;
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, built.width(), built.height(), 32, SDL_PIXELFORMAT_RGBA32);
    if (image && built.ReadRows(static_cast<std::uint8_t*>(image->pixels), image->pitch)) return image;
    // Serves both failures, as SDL_FreeSurface accepts null.
    SDL_FreeSurface(image);
    return nullptr;
}
}  // namespace

// Since only the entry's header is read, true does not promise that Read will succeed: an entry
// cut short in its texels still counts here.
bool RasterCache::Holds(const std::string& svg, float scale, const std::filesystem::path& prebuilt) {
    const std::filesystem::path entry = EntryFor(svg, scale);
    int width = 0, height = 0;
    if (!entry.empty() && Opened(entry, width, height) != nullptr) return true;
    PrebuiltRaster built;
    return !prebuilt.empty() && built.Open(PrebuiltFile(prebuilt, scale), svg);
}

SDL_Surface* RasterCache::Read(const std::filesystem::path& entry) {
    int width = 0, height = 0;
    CFile file = Opened(entry, width, height);
    if (!file) return nullptr;
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!image) return nullptr;
    if (ReadRows(file.get(), width, height, static_cast<std::uint8_t*>(image->pixels), image->pitch)) {
        // Marked as used only once read whole, so a broken entry gains no longer life from being
        // tried.
        FolderBudget::Used(entry);
        return image;
    }
    SDL_FreeSurface(image);
    return nullptr;
}

bool RasterCache::ReadPremultiplied(const std::string& svg, float scale, bool blueFirst, PremultipliedImage& image,
                                    const std::filesystem::path& prebuilt) {
    const std::filesystem::path entry = EntryFor(svg, scale);
    int width = 0, height = 0;
    // An entry whose header opens settles the answer, whichever way its texels read; the prebuilt
    // raster is tried only when none opens.
    if (CFile file = entry.empty() ? nullptr : Opened(entry, width, height)) {
        // The callback's stride counts texels, while ReadRows wants bytes: 100 becomes 400.
        const bool read = image.Read(width, height, blueFirst, [&](uint32_t* texels, int stride) {
            return ReadRows(file.get(), width, height, reinterpret_cast<std::uint8_t*>(texels),
                            static_cast<std::ptrdiff_t>(stride) * 4);
        });
        if (read) FolderBudget::Used(entry);
        return read;
    }
    PrebuiltRaster built;
    if (prebuilt.empty() || !built.Open(PrebuiltFile(prebuilt, scale), svg)) return false;
    return image.Read(built.width(), built.height(), blueFirst, [&](uint32_t* texels, int stride) {
        return built.ReadRows(reinterpret_cast<std::uint8_t*>(texels), static_cast<std::ptrdiff_t>(stride) * 4);
    });
}

void RasterCache::Store(const std::filesystem::path& entry, const SDL_Surface& image) {
    std::error_code ignored;
    // A failure here needs no check of its own, as opening the partial file then fails.
    std::filesystem::create_directories(entry.parent_path(), ignored);
    // Written aside and renamed into place, so runs side by side never read half an entry.
    std::filesystem::path partial = entry;
    // The process id keeps two runs storing the same entry from writing into one file, and the
    // same folder keeps the rename within one file system.
    partial += "." + std::to_string(::getpid()) + ".partial";
    bool ok = false;
    {
        // The enclosing block ends this handle's life before the rename below.
        CFile file(std::fopen(partial.c_str(), "wb"));
        Header header{};
        std::memcpy(header.magic, kMagic, sizeof kMagic);
        header.width = static_cast<std::uint32_t>(image.w);
        header.height = static_cast<std::uint32_t>(image.h);
        ok = file && std::fwrite(&header, sizeof header, 1, file.get()) == 1;
        for (int y = 0; ok && y < image.h; ++y)
            ok = std::fwrite(static_cast<const std::uint8_t*>(image.pixels) + y * image.pitch, 4,
                             static_cast<size_t>(image.w), file.get()) == static_cast<size_t>(image.w);
        // Buffered bytes may meet a full disc only when flushed, so without this a short file
        // could pass as complete.
        ok = ok && std::fflush(file.get()) == 0;
    }
    if (ok) std::filesystem::rename(partial, entry, ignored);
    // A successful rename clears `ignored`, so an earlier error from creating the folder does not
    // count here. The budget hears of an entry only once it is in place.
    if (!ok || ignored) std::filesystem::remove(partial, ignored);
    else Budget(entry.parent_path()).Added(entry);
}

SDL_Surface* RasterCache::Rasterise(const std::string& svg, float scale) { return RasteriseSvg(svg, scale); }

// `svg` and `scale` must be those the image was made from, since nothing here compares them, and
// its pixels must be four bytes each, as Rasterise returns them.
void RasterCache::Keep(const std::string& svg, float scale, const SDL_Surface& image) {
    if (const std::filesystem::path entry = EntryFor(svg, scale); !entry.empty()) Store(entry, image);
}

// Tries the cheapest source first. An entry that Read refuses is replaced by the Store below,
// unless a prebuilt raster answers before it. A failed raster is not remembered, so the same bad
// file is tried again on the next call.
SDL_Surface* RasterCache::Load(const std::string& svg, float scale, const std::filesystem::path& prebuilt) {
    const std::filesystem::path entry = EntryFor(svg, scale);
    if (!entry.empty())
        if (SDL_Surface* cached = Read(entry)) return cached;
    if (!prebuilt.empty())
        if (SDL_Surface* built = ReadPrebuilt(PrebuiltFile(prebuilt, scale), svg)) return built;
    SDL_Surface* image = RasteriseSvg(svg, scale);
    if (image && !entry.empty()) Store(entry, *image);
    return image;
}

}  // namespace engine
