// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/image_header.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "engine/platform/bounded_json.h"

namespace engine {
namespace {
// Reads an image's declared size from its raw bytes and judges it against the largest allowed
// side. PNG is tried first, then SVG, and both give this one record, in which a reason for refusal
// can take the place of a size. Check turns the record into an error text, Declared into an
// optional size, and FittingScale builds on Declared. WholeSvgPixels reads the SVG tag on its own,
// by stricter rules.
struct Declared {
    double width = 0, height = 0;
    std::string refused;  // why the size cannot be read; empty when it can
};

std::optional<Declared> PngSize(std::string_view bytes) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // The 24 bytes are the 8-byte signature, the first chunk's 4-byte length and 4-byte type, then
    // width at 16 and height at 20.
    if (bytes.size() < 24 || bytes.compare(0, 8, std::string_view(kSignature, 8)) != 0) return std::nullopt;
    auto word = [&](size_t at) {
        double v = 0;
        // Big-endian: bytes 0, 0, 16, 0 give 4096. The cast keeps bytes above 127 from counting as
        // negative, and a double holds every 32-bit value exactly.
        for (size_t i = 0; i < 4; ++i) v = v * 256 + static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return Declared{word(16), word(20), {}};
}

constexpr const char* kSvgUnits = "px, in, cm, mm, pt or pc";

// Pixels for an SVG length, at the 96 pixels an inch SVG assumes; nothing for a length in a
// relative unit (%, em, ex) or one that is no number, which the image library reads its own way.
std::optional<double> SvgPixels(const std::string& text) {
    const char* start = text.c_str();
    while (*start == ' ' || *start == '\t' || *start == '\r' || *start == '\n') ++start;
    char* end = nullptr;
    // Parsing stops where the unit starts: "2in" gives 2 and leaves "in", so 192 pixels; "12pt"
    // gives 16.
    double value = std::strtod(start, &end);
    if (end == start) return std::nullopt;
    std::string unit(end);
    // For a unit that is all blanks the search returns npos, and npos + 1 is 0, so the whole
    // string is erased and the number counts as pixels.
    unit.erase(unit.find_last_not_of(" \t\r\n") + 1);
    if (unit.empty() || unit == "px") return value;
    if (unit == "in") return value * 96;
    if (unit == "cm") return value * 96 / 2.54;
    if (unit == "mm") return value * 96 / 25.4;
    if (unit == "pt") return value * 96 / 72;
    if (unit == "pc") return value * 16;
    return std::nullopt;
}

// Returns the quoted value of an attribute, or an empty string when it is missing or malformed.
// The name must follow white space and lead to an equals sign, so the "width" inside
// "stroke-width" is passed over.
std::string Attribute(std::string_view tag, const char* name) {
    for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        bool wordStart = at > 0 && std::strchr(" \t\r\n", tag[at - 1]);
        size_t next = at + std::strlen(name);
        while (next < tag.size() && std::strchr(" \t\r\n", tag[next])) ++next;
        if (!wordStart || next >= tag.size() || tag[next] != '=') continue;
        ++next;
        while (next < tag.size() && std::strchr(" \t\r\n", tag[next])) ++next;
        if (next >= tag.size() || (tag[next] != '"' && tag[next] != '\'')) return {};
        // The value ends at the same kind of quote that opened it, so the other kind may appear
        // inside.
        size_t close = tag.find(tag[next], next + 1);
        if (close == std::string_view::npos) return {};
        return std::string(tag.substr(next + 1, close - next - 1));
    }
    return {};
}

std::optional<Declared> SvgSize(std::string_view bytes) {
    size_t open = bytes.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    // With no closing bracket the length is huge and substr cuts it at the end of the bytes.
    std::string_view tag = bytes.substr(open, bytes.find('>', open) - open);
    Declared size;
    for (auto [name, side] : {std::pair{"width", &size.width}, std::pair{"height", &size.height}}) {
        const std::string length = Attribute(tag, name);
        // A missing side stays 0, to be filled from the viewBox below; a side that is present but
        // unreadable, such as "100%", is refused at once.
        if (length.empty()) continue;
        if (auto pixels = SvgPixels(length)) {
            *side = *pixels;
        } else {
            size.refused = std::string("declares its ") + name + " as \"" + BoundedJson::Excerpt(length, 40) +
                           "\", which is not a length in " + kSvgUnits;
            return size;
        }
    }
    // Takes four numbers: "0 0 200 100" gives w 200 and h 100. When a number is missing, strtod
    // returns 0 and does not advance, so a short or absent box leaves zeros.
    std::string box = Attribute(tag, "viewBox");
    double x = 0, y = 0, w = 0, h = 0;
    char* at = box.data();
    for (double* v : {&x, &y, &w, &h}) {
        char* end = nullptr;
        *v = std::strtod(at, &end);
        at = end;
        while (*at == ',' || *at == ' ') ++at;
    }
    // Each side falls back alone: width 50 with that viewBox gives 50 by 100. The negated test
    // also catches a value that is not a number.
    if (!(size.width > 0)) size.width = w;
    if (!(size.height > 0)) size.height = h;
    if (!(size.width > 0) || !(size.height > 0))
        size.refused = std::string("declares no size: its root element needs a width and a height in ") + kSvgUnits +
                       ", or a viewBox";
    return size;
}

std::optional<Declared> DeclaredSize(std::string_view bytes) {
    auto size = PngSize(bytes);
    return size ? size : SvgSize(bytes);
}
}  // namespace

std::optional<ImageHeader::Size> ImageHeader::Declared(std::string_view bytes) {
    auto size = DeclaredSize(bytes);
    if (!size || !size->refused.empty()) return std::nullopt;
    return Size{size->width, size->height};
}

float ImageHeader::FittingScale(std::string_view bytes, float wanted) {
    auto size = Declared(bytes);
    if (!size) return wanted;
    // For a 3000 by 1000 image wanted at 2, the long side would be 6000; 4096 / 3000 is 1.365,
    // rounded down to 1.36, which gives 4080. Rounding up could pass the limit.
    const double longest = std::max(size->width, size->height);
    // In hundredths, as the raster cache keys its entries.
    return longest * wanted <= kMaxSide ? wanted : static_cast<float>(std::floor(kMaxSide / longest * 100) / 100);
}

std::optional<ImageHeader::Pixels> ImageHeader::WholeSvgPixels(std::string_view bytes) {
    size_t open = bytes.find("<svg");
    if (open == std::string_view::npos) return std::nullopt;
    std::string_view tag = bytes.substr(open, bytes.find('>', open) - open);
    auto whole = [](std::string text) {
        if (text.ends_with("px")) text.resize(text.size() - 2);
        // Five digits at most keeps atoi within int. Zero stands for failure, so "80.5", "80 px"
        // and "0" all end in no size.
        if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
        return std::atoi(text.c_str());
    };
    Pixels size{whole(Attribute(tag, "width")), whole(Attribute(tag, "height"))};
    if (size.width <= 0 || size.height <= 0) return std::nullopt;
    return size;
}

std::string ImageHeader::Check(std::string_view bytes) {
    auto size = DeclaredSize(bytes);
    if (!size) return {};
    if (!size->refused.empty()) return size->refused;
    // strtod accepts "inf" and overflows to infinity, so finiteness is tested as well as the
    // limit. A side of exactly 4096 passes.
    auto within = [](double side) { return std::isfinite(side) && side <= kMaxSide; };
    if (within(size->width) && within(size->height)) return {};
    // The cap keeps llround within range for absurd but finite sizes.
    auto shown = [](double side) { return std::isfinite(side) ? std::to_string(std::llround(std::min(side, 1e15))) : "endless"; };
    return "declares " + shown(size->width) + "x" + shown(size->height) + " pixels; images are at most " +
           std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide);
}

}  // namespace engine
