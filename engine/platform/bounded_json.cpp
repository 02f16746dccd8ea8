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
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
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
        if (v.is_structured() || item.key().size() > 20) return false;
        if (v.is_string() && v.get_ref<const std::string&>().size() > 20) return false;
    }
    return true;
}

// The library's own tree builder with a depth count on top.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    DepthLimitedBuilder(Json& root, int maxDepth, BoundedJson::Error& error)
        : json_sax_dom_parser(root, false), maxDepth_(maxDepth), error_(error) {}

    bool start_object(std::size_t size) { return Enter() && json_sax_dom_parser::start_object(size); }
    bool start_array(std::size_t size) { return Enter() && json_sax_dom_parser::start_array(size); }
    bool end_object() { return --depth_, json_sax_dom_parser::end_object(); }
    bool end_array() { return --depth_, json_sax_dom_parser::end_array(); }
    // Records where the text went wrong (the library's own messages, without their prefix).
    template <class Exception>
    bool parse_error(std::size_t position, const std::string&, const Exception& e) {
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
        Fail(0, "nested deeper than " + std::to_string(maxDepth_) + " levels");
        tooDeep_ = true;
        return false;
    }
    void Fail(std::size_t position, std::string message) {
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
    if (text.size() <= limit) return std::string(text);
    return std::string(text.substr(0, limit)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace engine
