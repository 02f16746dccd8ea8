// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open fonts by file and pixel size; each is opened once.
class FontLibrary {
public:
    // Null (logged once per file) when the font cannot be opened.
    static TTF_Font* Get(const std::string& file, int pixelSize);
    static void CloseAll();

private:
    static std::map<std::pair<std::string, int>, TTF_Font*>& Open();
};

}  // namespace engine
