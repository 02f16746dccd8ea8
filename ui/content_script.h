#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The line format of the information pages, cut into the commands a scroll box runs. The
// script is outside text: whatever it holds, cutting it ends, and every line left out is
// reported with its number and why.
class ContentScript {
public:
    enum class Keyword {
        Reset, VerticalSpacing, X, Y, YPlus, Color, Scale, Rotation, LineSpacing, ImageRowSpacing,
        FontSize, Font, Text, TextAsset, Image, BackgroundImage, ImageRow, Script
    };

    struct Line {
        int number = 0;  // in the file, from 1
        Keyword keyword = Keyword::Reset;
        // The whole value; for text, textAsset and image only the part before "&".
        std::string value;
        // The address after a single "&" of a text, textAsset or image line.
        std::optional<std::string> link;
    };

    using Report = std::function<void(int line, const std::string& problem)>;

    // Beyond these a script is not a page any more; the rest is left out.
    static constexpr size_t MAX_LINES = 5000;
    static constexpr size_t MAX_LINE_BYTES = 4096;

    static std::vector<Line> Cut(std::string_view script, const Report& report);

    static std::vector<std::string> Split(std::string_view text, std::string_view separator);
    // Blanks around allowed; "." is the decimal point whatever the device's language.
    // Nothing beyond ±LARGEST is a page measure.
    static std::optional<int> Integer(std::string_view text);
    static std::optional<float> Decimal(std::string_view text);
    static constexpr float LARGEST = 100000;

    static bool IsUtf8(std::string_view text);
    static const char* Name(Keyword keyword);

private:
    static std::optional<Line> _Read(std::string_view text, int number, const Report& report);
};
