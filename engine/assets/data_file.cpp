// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/assets/data_file.h"

#include "engine/assets/load_error.h"
#include "engine/platform/bounded_json.h"
#include "engine/platform/safe_file.h"

namespace engine {
namespace {
// Reads whole data files and parses JSON text, reporting failure in two ways: ReadText returns
// nothing and fills the caller's error, while ParseJson throws a LoadError that turns the parser's
// byte position into a line and column.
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
    auto contents = SafeFile::Read(file, kMaxBytes);
    if (contents.status == SafeFile::Status::Read) return std::move(contents.text);
    error = file.string() + ": cannot be read: " + contents.why;
    return std::nullopt;
}

nlohmann::json DataFile::ParseJson(const std::string& text, const std::string& file) {
    BoundedJson::Error error;
    auto parsed = BoundedJson::Parse(text, error);
    if (!error.message.empty())
        throw LoadError(file + ": " + LineAndColumn(text, error.byte ? error.byte - 1 : 0) + ": " + error.message);
    return parsed;
}

}  // namespace engine
