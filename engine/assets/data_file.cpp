#include "engine/assets/data_file.h"

#include <fstream>
#include <sstream>

#include "engine/assets/load_error.h"

namespace engine {
namespace {
std::string LineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') ++line, column = 1;
        else ++column;
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

std::optional<std::string> DataFile::ReadText(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

nlohmann::json DataFile::ParseJson(const std::string& text, const std::string& file) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        auto syntax = what.find("syntax error");
        throw LoadError(file + ": " + LineAndColumn(text, e.byte ? e.byte - 1 : 0) + ": " +
                        (syntax == std::string::npos ? what : what.substr(syntax)));
    }
}

}  // namespace engine
