// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Open fonts by file and pixel size; each is opened once.
class FontLibrary {
public:
    // Null (logged once per file) when the font cannot be opened.
    static TTF_Font* Get(const std::string& file, int pixelSize);
    static void CloseAll();
    // Changes with each CloseAll: what is kept by font (measured widths) is kept no longer.
    static int generation();

private:
    // By file, then size: a look-up copies no file name.
    static std::map<std::string, std::map<int, TTF_Font*>, std::less<>>& Open();
    static int generation_;
};

}  // namespace engine
