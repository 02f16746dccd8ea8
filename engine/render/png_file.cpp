// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/platform/safe_file.h"

namespace engine {
namespace {
// The image library writes through an SDL stream; this one appends to a string.
size_t AppendTo(SDL_RWops* stream, const void* bytes, size_t size, size_t count) {
    // Save put the string's address in data1. Returning count tells the encoder that every item
    // was taken.
    auto* out = static_cast<std::string*>(stream->hidden.unknown.data1);
    out->append(static_cast<const char*>(bytes), size * count);
    return count;
}

// The stream only grows at its end: -1 refuses seeking and sizing, and 0 items read means nothing
// comes back.
Sint64 Unseekable(SDL_RWops*, Sint64, int) { return -1; }
Sint64 NoSize(SDL_RWops*) { return -1; }
size_t Unreadable(SDL_RWops*, void*, size_t, size_t) { return 0; }

// Frees only the stream made by SDL_AllocRW; the string is a local of Save and outlives it.
int CloseStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}
}  // namespace

bool PngFile::Save(SDL_Surface& image, const std::filesystem::path& file, std::string& error) {
    std::string encoded;
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        error = "cannot write " + file.string() + ": " + SDL_GetError();
        return false;
    }
    stream->write = AppendTo;
    stream->seek = Unseekable;
    stream->size = NoSize;
    stream->read = Unreadable;
    stream->close = CloseStream;
    stream->hidden.unknown.data1 = &encoded;
    // The 1 hands the stream over to be closed by the library, which calls CloseStream.
    if (IMG_SavePNG_RW(&image, stream, 1) != 0) {
        error = "cannot encode " + file.string() + " as PNG: " + IMG_GetError();
        return false;
    }
    // The file is first touched here, so a failed encoding leaves it as it was.
    return SafeFile::Write(file, encoded, error);
}

}  // namespace engine
