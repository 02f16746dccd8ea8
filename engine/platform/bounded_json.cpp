// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/platform/bounded_json.h"

namespace engine {
namespace {
using Json = nlohmann::json;

// The builder is not told where it is in the text; a plain scan finds the bracket that went
// one level too deep, skipping strings.
size_t DepthBreachAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Steps over the escaped character, so an escaped quote does not end the string and
            // brackets after it stay uncounted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Positions count from 1: with a limit of 2, the text [[[ gives 3.
            if (++depth > maxDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

// Short lists and objects of plain values are shown as written; a nested value is never
// walked into, so showing it costs nothing however deep it goes.
bool ShownWhole(const Json& value) {
    if (value.size() > 8) return false;
    for (auto& item : value.items()) {
        const Json& v = item.value();
        // For a list, items() gives the index as the key, so the key length matters only for
        // objects.
        if (v.is_structured() || item.key().size() > 20) return false;
        if (v.is_string() && v.get_ref<const std::string&>().size() > 20) return false;
    }
    return true;
}

// The library's own tree builder with a depth count on top.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    // The false turns the library's exceptions off: errors come back as a false result from the
    // parse.
    DepthLimitedBuilder(Json& root, int maxDepth, BoundedJson::Error& error)
        : json_sax_dom_parser(root, false), maxDepth_(maxDepth), error_(error) {}

    // Depth is checked before the base class adds a node; a false result stops the parser there.
    bool start_object(std::size_t size) { return Enter() && json_sax_dom_parser::start_object(size); }
    bool start_array(std::size_t size) { return Enter() && json_sax_dom_parser::start_array(size); }
    bool end_object() { return --depth_, json_sax_dom_parser::end_object(); }
    bool end_array() { return --depth_, json_sax_dom_parser::end_array(); }
    // Records where the text went wrong (the library's own messages, without their prefix).
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& e) {
        // Text before "syntax error" is cut; messages without it, such as a number overflow, lose
        // only their bracketed prefix up to "] ".
        std::string what = e.what();
        auto start = what.find("syntax error");
        if (start == std::string::npos) start = what.find("] ") == std::string::npos ? 0 : what.find("] ") + 2;
        Fail(position, what.substr(start));
        return json_sax_dom_parser::parse_error(position, std::string(), e);
    }
    bool tooDeep() const { return tooDeep_; }

private:
    bool Enter() {
        if (++depth_ <= maxDepth_) return true;
        // Position 0 is a placeholder here, which Parse replaces once it sees tooDeep().
        Fail(0, "nested deeper than " + std::to_string(maxDepth_) + " levels");
        tooDeep_ = true;
        return false;
    }
    void Fail(std::size_t position, std::string message) {
        // The first error wins; later ones do not overwrite it.
        if (!error_.message.empty()) return;
        error_.message = std::move(message);
        error_.byte = position;
    }

    int depth_ = 0;
    bool tooDeep_ = false;
    int maxDepth_;
    BoundedJson::Error& error_;
};
}  // namespace

Json BoundedJson::Parse(std::string_view text, Error& error, int maxDepth) {
    error = {};
    // The parser takes a NUL for the end of the text, so whatever follows one would go unread.
    if (size_t nul = text.find('\0'); nul != std::string_view::npos) {
        error = {"a NUL byte, which JSON text never holds", nul};
        return Json(Json::value_t::discarded);
    }
    Json root;
    DepthLimitedBuilder builder(root, maxDepth, error);
    bool ok = Json::sax_parse(text, &builder, Json::input_format_t::json, true);
    if (ok && error.message.empty()) return root;
    if (builder.tooDeep()) error.byte = DepthBreachAt(text, maxDepth);
    if (error.message.empty()) error.message = "not valid JSON";
    return Json(Json::value_t::discarded);
}

std::string BoundedJson::Describe(const Json& value) {
    switch (value.type()) {
        case Json::value_t::object:
            // Bytes that are not valid UTF-8 are replaced; by default dump() would throw on them.
            if (ShownWhole(value)) return value.dump(-1, ' ', false, Json::error_handler_t::replace);
            return "an object of " + std::to_string(value.size()) + " fields";
        case Json::value_t::array:
            if (ShownWhole(value)) return value.dump(-1, ' ', false, Json::error_handler_t::replace);
            return "a list of " + std::to_string(value.size()) + " values";
        case Json::value_t::string: {
            const auto& text = value.get_ref<const std::string&>();
            if (text.size() <= 60) return value.dump(-1, ' ', false, Json::error_handler_t::replace);
            return "\"" + Excerpt(text) + "\"";
        }
        default: return value.dump();
    }
}

std::string BoundedJson::Excerpt(std::string_view text, size_t limit) {
    std::string shown = Printable(text.substr(0, limit));
    if (text.size() <= limit) return shown;
    return shown + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string BoundedJson::Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    auto escape = [&out](unsigned char c) {
        static const char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7f) escape(c);
            else out += static_cast<char>(c);
            ++i;
            continue;
        }
        // A well-formed UTF-8 character stays, unless it is one of the C1 controls (U+0080 to
        // U+009F) some terminals obey; any other byte is shown escaped.
        const size_t length = c >= 0xf5 ? 0 : c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : c >= 0xc2 ? 2 : 0;
        bool whole = length > 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        const bool control = length == 2 && c == 0xc2 && static_cast<unsigned char>(text[i + 1]) < 0xa0;
        if (whole && !control) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            escape(c);
            ++i;
        }
    }
    return out;
}

}  // namespace engine
