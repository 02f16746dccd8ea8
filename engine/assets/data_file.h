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
    // The file's bytes, or nothing with `error` saying why.
    static std::optional<std::string> ReadText(const std::filesystem::path& file, std::string& error);
    // Throws LoadError "FILE: line L, column C: syntax error ..." on bad JSON.
    static nlohmann::json ParseJson(const std::string& text, const std::string& file);
};

}  // namespace engine
