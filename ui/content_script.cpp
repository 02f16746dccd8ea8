/*
 * Turns page script text into a list of checked lines, and offers the splitting and number reading
 * for their values. Cut trims the script as a whole, walks it line by line and passes each to
 * _Read, which gives back a Line, or nothing after reporting why; empty lines are dropped without
 * a report. A bad line does not stop the ones after it. Nothing is kept between calls: the
 * functions share only constants, such as the keyword table, which is read both from name to
 * keyword and back.
 */
#include "ui/content_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>

#include "engine/math/decimal.h"

namespace {

constexpr std::string_view BLANKS = " \t\n\r\v\f";
constexpr std::string_view NUMBER_BLANKS = " \t";
// Longest piece of a bad line quoted back in a report.
constexpr size_t QUOTED = 40;

// A keyword added to the enum needs a row here: without one Find refuses its name and Name answers
// "?".
constexpr std::pair<const char*, ContentScript::Keyword> KEYWORDS[] = {
    {"reset", ContentScript::Keyword::Reset},
    {"verticalSpacing", ContentScript::Keyword::VerticalSpacing},
    {"x", ContentScript::Keyword::X},
    {"y", ContentScript::Keyword::Y},
    {"y+", ContentScript::Keyword::YPlus},
    {"color", ContentScript::Keyword::Color},
    {"scale", ContentScript::Keyword::Scale},
    {"rotation", ContentScript::Keyword::Rotation},
    {"lineSpacing", ContentScript::Keyword::LineSpacing},
    {"imageRowSpacing", ContentScript::Keyword::ImageRowSpacing},
    {"fontSize", ContentScript::Keyword::FontSize},
    {"font", ContentScript::Keyword::Font},
    {"text", ContentScript::Keyword::Text},
    {"textAsset", ContentScript::Keyword::TextAsset},
    {"image", ContentScript::Keyword::Image},
    {"backgroundImage", ContentScript::Keyword::BackgroundImage},
    {"imageRow", ContentScript::Keyword::ImageRow},
    {"script", ContentScript::Keyword::Script},
};

std::optional<ContentScript::Keyword> Find(std::string_view name) {
    // Whole names are compared, case included, so "font" cannot catch "fontSize" and the order of
    // the rows does not matter.
    for (const auto& [text, keyword] : KEYWORDS)
        if (name == text) return keyword;
    return std::nullopt;
}

// The start of a bad line, in quotes, cut on a character boundary.
std::string Quoted(std::string_view text) {
    if (text.size() > QUOTED) {
        // If byte 40 continues a character, the cut steps back to that character's first byte:
        // with a two-byte character at bytes 39 and 40, 39 bytes are kept.
        size_t cut = QUOTED;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        return "\"" + std::string(text.substr(0, cut)) + "…\"";
    }
    return "\"" + std::string(text) + "\"";
}

std::string_view Trimmed(std::string_view text) {
    size_t begin = text.find_first_not_of(NUMBER_BLANKS);
    // For empty or all-blank text, substr would otherwise be given npos as its start and throw.
    if (begin == std::string_view::npos) return {};
    return text.substr(begin, text.find_last_not_of(NUMBER_BLANKS) + 1 - begin);
}

// A leading "+" is allowed, as for "-"; the conversion itself takes only "-".
std::string_view Unsigned(std::string_view text) {
    // "+-5" stays whole, so the conversion refuses it instead of reading it as -5.
    return text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+' ? text.substr(1) : text;
}

// Where the next line starts: a line ends at a line feed, a carriage return, or both.
size_t NextLine(std::string_view text, size_t lineEnd) {
    // At the end of the text there is no line end to step over; the unchanged position ends the
    // loop in Cut.
    if (lineEnd >= text.size()) return lineEnd;
    return text.compare(lineEnd, 2, "\r\n") == 0 ? lineEnd + 2 : lineEnd + 1;
}

int LinesBefore(std::string_view text, size_t end) {
    int lines = 0;
    for (size_t at = text.find_first_of("\r\n"); at < end; at = text.find_first_of("\r\n", NextLine(text, at))) ++lines;
    return lines;
}

}  // namespace

const char* ContentScript::Name(Keyword keyword) {
    for (const auto& [text, k] : KEYWORDS)
        if (k == keyword) return text;
    return "?";
}

std::vector<ContentScript::Line> ContentScript::Cut(std::string_view script, const Report& report) {
    std::vector<Line> lines;
    size_t begin = script.find_first_not_of(BLANKS);
    if (begin == std::string_view::npos) return lines;
    // Only the tail is cut off, so begin, found in script, is the same position in text. Inner
    // lines keep their own leading and trailing blanks.
    std::string_view text = script.substr(0, script.find_last_not_of(BLANKS) + 1);
    int number = 1 + LinesBefore(script, begin);
    size_t count = 0;
    for (size_t at = begin; at < text.size(); at = NextLine(text, at), ++number) {
        // Empty lines between others count towards the limit, while blank lines before begin do
        // not.
        if (++count > MAX_LINES) {
            report(number, "the script is longer than " + std::to_string(MAX_LINES) + " lines; the rest is left out");
            break;
        }
        size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        if (auto line = _Read(text.substr(at, end - at), number, report)) lines.push_back(std::move(*line));
        at = end;
    }
    return lines;
}

std::optional<ContentScript::Line> ContentScript::_Read(std::string_view text, int number, const Report& report) {
    if (text.empty()) return std::nullopt;
    auto fail = [&](const std::string& problem) {
        report(number, problem);
        return std::nullopt;
    };
    if (text.size() > MAX_LINE_BYTES)
        return fail("the line is " + std::to_string(text.size()) + " bytes long, more than " +
                    std::to_string(MAX_LINE_BYTES) + "; left out");
    // A zero byte is valid UTF-8, so the next check would let it through.
    if (text.find('\0') != std::string_view::npos) return fail("the line holds a zero byte; left out");
    // This has to come before any report that quotes the line, since Quoted finds its cut from the
    // UTF-8 byte pattern.
    if (!IsUtf8(text)) return fail("the line is not UTF-8 text; left out");
    size_t equals = std::count(text.begin(), text.end(), '=');
    if (equals > 1) return fail("more than one \"=\" in " + Quoted(text) + "; a value cannot hold \"=\"");
    size_t sign = text.find('=');
    // Without "=" sign is npos, and the name is the whole line. It is not trimmed, so a blank
    // before "=" makes the keyword unknown.
    std::string_view name = text.substr(0, sign);
    std::optional<Keyword> keyword = Find(name);
    if (!keyword) return fail((equals ? "unknown keyword " : "unknown command ") + Quoted(name));
    if (equals == 0 && *keyword != Keyword::Reset) return fail(Quoted(name) + " needs a value: " + std::string(name) + "=…");
    if (equals == 1 && *keyword == Keyword::Reset) return fail("reset takes no value");

    Line line{number, *keyword, std::string(equals ? text.substr(sign + 1) : std::string_view{}), std::nullopt};
    // Other keywords keep "&" as part of their value. "a&b" gives value "a" and link "b", "a&"
    // gives an empty link, and "a&b&c" is reported but still kept as "a" without a link.
    if (*keyword == Keyword::Text || *keyword == Keyword::TextAsset || *keyword == Keyword::Image) {
        std::vector<std::string> parts = Split(line.value, "&");
        line.value = parts[0];
        if (parts.size() == 2) line.link = parts[1];
        if (parts.size() > 2) report(number, "more than one \"&\" in " + Quoted(text) + ", so the line has no link");
    }
    return line;
}

std::vector<std::string> ContentScript::Split(std::string_view text, std::string_view separator) {
    std::vector<std::string> parts;
    // An empty separator is found at every position without moving at forward, so the loop would
    // not end.
    if (separator.empty()) return {std::string(text)};
    size_t at = 0;
    for (size_t next; (next = text.find(separator, at)) != std::string_view::npos; at = next + separator.size())
        parts.emplace_back(text.substr(at, next - at));
    // The rest is added even when empty, so the result has at least one part and _Read can take
    // parts[0] unchecked.
    parts.emplace_back(text.substr(at));
    return parts;
}

std::optional<int> ContentScript::Integer(std::string_view text) {
    std::string_view digits = Unsigned(Trimmed(text));
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The end must be reached as well, or "12px" would read as 12.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    // Widened to double first, because the absolute value of the smallest int does not fit in an
    // int.
    if (std::abs(static_cast<double>(value)) > LARGEST) return std::nullopt;
    return value;
}

std::optional<float> ContentScript::Decimal(std::string_view text) {
    double value = 0;
    // The range is checked in double, before the value is narrowed to float.
    if (!engine::ReadDecimal(Unsigned(Trimmed(text)), value) || std::abs(value) > LARGEST) return std::nullopt;
    return static_cast<float>(value);
}

bool ContentScript::IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
        unsigned char lead = byte(i);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // Length 0 marks a byte that cannot start a character; the second test keeps the loop
        // below from reading past the end.
        if (length == 0 || i + length > text.size()) return false;
        unsigned code = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return false;
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        constexpr unsigned SMALLEST[] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses characters written longer than needed, those past the Unicode range and
        // surrogates. The bytes C0 AF give code 0x2F, below the 0x80 that two bytes must reach.
        if (code < SMALLEST[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += length;
    }
    return true;
}
