// SPDX-License-Identifier: GPL-3.0-or-later
// The information pages' content script: any text is cut into at most MAX_LINES commands,
// every value a number command keeps reads back as a number, and each problem names a line
// of the script.
#include <cmath>

#include "tests/fuzz/fuzz_support.h"
#include "ui/content_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::Scratch();
    std::string text = fuzz_support::Text(data, size);
    int reports = 0;
    auto lines = ContentScript::Cut(text, [&reports](int line, const std::string&) {
        if (line < 0) __builtin_trap();
        ++reports;
    });
    if (lines.size() > ContentScript::MAX_LINES) __builtin_trap();
    for (const ContentScript::Line& line : lines) {
        if (line.number < 1) __builtin_trap();
        ContentScript::Split(line.value, ",");
        if (auto d = ContentScript::Decimal(line.value); d && !(std::fabs(*d) <= ContentScript::LARGEST)) __builtin_trap();
        ContentScript::Integer(line.value);
    }
    return 0;
}
