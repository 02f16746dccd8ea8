// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Reading the data files designers edit: whole text files, and JSON whose syntax errors
// name the file, line and column.
class DataFile {
public:
    // Far beyond any level or template; a bigger file is refused before it is read.
    static constexpr size_t kMaxBytes = 16 << 20;

    // The file's bytes, or nothing with `error` naming the file and saying why.
    static std::optional<std::string> ReadText(const std::filesystem::path& file, std::string& error);
    // Throws LoadError "FILE: line L, column C: syntax error ..." on bad JSON, numbers out of
    // a double's range and nesting deeper than BoundedJson::kMaxDepth.
    static nlohmann::json ParseJson(const std::string& text, const std::string& file);
};

}  // namespace engine
