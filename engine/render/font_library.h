#pragma once
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Fonts by family name, found with fontconfig among the system's fonts (nothing is copied
// into the game), opened once per pixel size.
class FontLibrary {
public:
    static constexpr const char* kDefaultFamily = "DejaVu Sans";

    // Null (logged once per family) when no font can be opened at all.
    static TTF_Font* Get(const std::string& family, int pixelSize);
    // The file fontconfig picks for the family; it falls back to a near match.
    static std::string FileFor(const std::string& family);
    static void CloseAll();

private:
    static std::map<std::pair<std::string, int>, TTF_Font*>& Open();
};

}  // namespace engine
