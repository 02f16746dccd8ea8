// SPDX-License-Identifier: GPL-3.0-or-later
// The preferences store's reader: any bytes are read as a store (damaged or not) without a
// crash, the file and the text read alike, and whatever it keeps reads back unchanged from
// the form a save writes.
#include <map>

#include <nlohmann/json.hpp>

#include "engine/platform/preferences.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto file = fuzz_support::WriteInput("preferences.json", data, size);
    engine::Preferences store(file);
    std::map<std::string, int> direct;
    engine::Preferences::Parse(fuzz_support::Text(data, size), "fuzz", direct);
    if (size <= engine::Preferences::kMaxBytes && direct != store.values()) __builtin_trap();
    std::map<std::string, int> again;
    if (!engine::Preferences::Parse(nlohmann::json(store.values()).dump(2), "fuzz", again) || again != store.values())
        __builtin_trap();
    return 0;
}
