/*
 * Turns a content script into the page's items. _ExecuteScript cuts the text into lines and hands
 * each to _Execute, which either changes the cursor or adds items at it; a script line runs
 * another text down the same cursor. As the cursor goes down, contentHeight grows, and the box
 * takes its scroll range from that sum. A _Run other than On passes up through nested scripts and
 * stops the whole page. Room is asked for before items are made, and _AddItem counts them.
 */
#include <algorithm>
#include <cctype>

#include "engine/render/font_family.h"
#include "engine/render/sprite.h"
#include "engine/ui/focusable.h"
#include "engine/scene/world.h"
#include "engine/ui/image.h"
#include "engine/ui/interface_text.h"
#include "ui/link.h"
#include "ui/scroll_box.h"

namespace {

using Keyword = ContentScript::Keyword;

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // An empty pattern is found at every position, so the loop below would never end.
    if (from.empty()) return;
    // The search goes on behind the inserted text, so a replacement that holds the pattern is not
    // replaced again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

void UpperCase(std::string& text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        // Bytes from 0x80 up belong to multi-byte UTF-8 characters and must stay whole, so only
        // ASCII letters change: "é" stays small. The unsigned parameter matters, as toupper is
        // undefined for negative values other than EOF.
        return c < 0x80 ? static_cast<char>(std::toupper(c)) : static_cast<char>(c);
    });
}

}  // namespace

ScrollBox::_Run ScrollBox::_ExecuteScript(const std::string& text) {
    contentHeight = 0;
    if (lineBreak.empty()) _Report(0, "lineBreak is empty, so text lines are not broken");
    _Cursor cursor;
    // Items are placed from the content's middle with y upwards, so half the box's height is its
    // top edge: a box 600 tall starts at 300.
    cursor.y = _size.y / 2;
    auto report = [this](int line, const std::string& problem) { _Report(line, problem); };
    for (const ContentScript::Line& line : ContentScript::Cut(text, report))
        if (_Run run = _Execute(line, cursor); run != _Run::On) return run;
    return _Run::On;
}

// Cursor changes hold for the lines that follow, nested scripts included. A keyword without a case
// of its own lands in _Number, so a new one that takes no number needs a case here.
ScrollBox::_Run ScrollBox::_Execute(const ContentScript::Line& line, _Cursor& cursor) {
    switch (line.keyword) {
        // Only these four go back to their defaults; the place, the font name and the spacings
        // stay as the script last set them.
        case Keyword::Reset:
            cursor.color = {};
            cursor.fontSize = 32;
            cursor.rotation = 0;
            cursor.scale = 1;
            return _Run::On;
        case Keyword::VerticalSpacing: cursor.verticalSpacing = _GetBool(line.value); return _Run::On;
        case Keyword::Font:
            cursor.fontName = line.value;
            // Reported once here, at the line that names the font; the name is kept all the same,
            // and _Texts looks it up for each text line.
            if (!line.value.empty() && !assetBank.GetFont(line.value))
                _Report(line.number, "the asset bank holds no font named \"" + line.value + "\"");
            return _Run::On;
        case Keyword::Text:
        case Keyword::TextAsset: return _Texts(line, cursor);
        case Keyword::Image: return _Image(line, cursor);
        case Keyword::BackgroundImage: return _BackgroundImage(line, cursor);
        case Keyword::ImageRow: return _ImageRow(line, cursor);
        case Keyword::Script: return _Script(line, cursor);
        default: return _Number(line, cursor);
    }
}

void ScrollBox::_Linked(engine::SceneObject& item, const std::string& address) {
    item.Add<Link>().link = address;
    // The keys reach every link, and the page glides to the one they are on.
    item.Add<engine::Focusable>().corner = LINK_CORNER;
}

ScrollBox::_Run ScrollBox::_Script(const ContentScript::Line& line, _Cursor& cursor) {
    const engine::TextAsset* asset = assetBank.GetTextAsset(line.value);
    if (!asset) {
        _Report(line.number, "the asset bank holds no text named \"" + line.value + "\"");
        return _Run::On;
    }
    // The page's own script runs at depth 0, so four nested levels fit. A script that names itself
    // ends here too: its fifth nested run is reported and skipped, and the lines after it go on.
    if (_depth >= MAX_SCRIPT_DEPTH) {
        _Report(line.number, "script \"" + line.value + "\" runs scripts more than " +
                                 std::to_string(MAX_SCRIPT_DEPTH) + " deep; left out");
        return _Run::On;
    }
    // Its problems are reported with its own name and lines; where it ends, the page ends.
    const engine::TextAsset* outer = _running;
    // Set before the text is cut, so that problems found while cutting also carry this script's
    // name.
    _running = asset;
    ++_depth;
    auto report = [this](int number, const std::string& problem) { _Report(number, problem); };
    _Run run = _Run::On;
    for (const ContentScript::Line& inner : ContentScript::Cut(asset->text(), report))
        if ((run = _Execute(inner, cursor)) != _Run::On) break;
    // Reached after a break as well, so depth and name are right again for the outer script,
    // however the inner one ended.
    --_depth;
    _running = outer;
    return run;
}

// Handles the colour first, then the whole-number keywords, then the decimal ones. A malformed
// number returns EndStartUp, on which _Build also skips going to the start's line.
ScrollBox::_Run ScrollBox::_Number(const ContentScript::Line& line, _Cursor& cursor) {
    const std::string& v = line.value;
    const char* name = ContentScript::Name(line.keyword);
    auto say = [&](const char* wanted, const char* outcome) {
        _Report(line.number, std::string(name) + " needs " + wanted + ", not \"" + v.substr(0, 40) + "\"; " + outcome);
    };
    // A value that is no number is an authoring error the page must not hide behind the rest.
    auto bad = [&](const char* wanted) {
        say(wanted, "the page ends here");
        return _Run::EndStartUp;
    };
    constexpr const char* WHOLE = "a whole number";
    constexpr const char* DECIMAL = "a number";
    if (line.keyword == Keyword::Color) {
        constexpr const char* PARTS = "three or four numbers separated by \",\"";
        // The count of parts decides how bad a wrong value is: "1,x,0" has three parts and ends
        // the page, while "red" has one, is reported and leaves the colour alone.
        if (auto color = _GetColor(v, cursor.color)) cursor.color = *color;
        else if (size_t parts = ContentScript::Split(v, ",").size(); parts == 3 || parts == 4) return bad(PARTS);
        else say(PARTS, "the colour stays");
        return _Run::On;
    }
    bool whole = line.keyword == Keyword::X || line.keyword == Keyword::Y || line.keyword == Keyword::YPlus ||
                 line.keyword == Keyword::ImageRowSpacing || line.keyword == Keyword::FontSize;
    if (whole) {
        auto n = ContentScript::Integer(v);
        if (!n) return bad(WHOLE);
        // The scale in force at this line applies, so a scale line must come before the places it
        // should affect. Row spacing and font size take the raw number, since they are scaled
        // later with the items.
        float scaled = static_cast<float>(*n) * cursor.scale;
        switch (line.keyword) {
            case Keyword::X: cursor.x = scaled; break;
            case Keyword::Y: cursor.y = scaled; break;
            // A positive value goes down and lengthens the page: 40 at scale 0.5 lowers the cursor
            // by 20 and adds 20 to contentHeight. The plain y above moves the cursor without
            // touching the height.
            case Keyword::YPlus:
                cursor.y -= scaled;
                contentHeight += scaled;
                break;
            case Keyword::ImageRowSpacing: cursor.imageRowSpacing = *n; break;
            default:
                // The message spells out the limit, so it has to change together with
                // MAX_FONT_SIZE.
                if (*n < 1 || *n > MAX_FONT_SIZE) return bad("a whole number from 1 to 512");
                cursor.fontSize = *n;
        }
        return _Run::On;
    }
    auto d = ContentScript::Decimal(v);
    if (!d) return bad(DECIMAL);
    if (line.keyword == Keyword::Scale) cursor.scale = *d;
    else if (line.keyword == Keyword::Rotation) cursor.rotation = *d;
    else cursor.lineSpacing = *d;
    return _Run::On;
}

std::vector<std::string> ScrollBox::_Pieces(const ContentScript::Line& line) {
    std::string raw = line.value;
    if (line.keyword == Keyword::Text) {
        ReplaceAll(raw, lineBreak, "\n");
    } else {
        const engine::TextAsset* asset = assetBank.GetTextAsset(line.value);
        if (!asset) _Report(line.number, "the asset bank holds no text named \"" + line.value + "\"");
        raw = asset ? asset->text() : std::string();
        // A file saved with carriage returns breaks its lines where one without does.
        ReplaceAll(raw, "\r\n", "\n");
        if (!ContentScript::IsUtf8(raw)) {
            _Report(line.number, "the text \"" + line.value + "\" is not UTF-8 text; left out");
            raw.clear();
        }
    }
    // A backslash followed by "n", typed in either kind of text, breaks the line too. This has to
    // come before the capitals, which would turn it into "\N" and hide it from the search.
    ReplaceAll(raw, "\\n", "\n");
    if (allCaps) UpperCase(raw);
    return ContentScript::Split(raw, "\n");
}

ScrollBox::_Run ScrollBox::_Texts(const ContentScript::Line& line, _Cursor& cursor) {
    const engine::FontFamily* font = assetBank.GetFont(cursor.fontName);
    for (const std::string& piece : _Pieces(line)) {
        // Asked for each piece, so a long text that reaches the limit keeps the pieces already
        // placed.
        if (!_Room(line.number, 1)) return _Run::EndScript;
        engine::InterfaceText& item = _AddText(font, cursor.fontSize, cursor.scale, cursor.rotation, cursor.color, piece);
        engine::Vec2 preferred = item.PreferredSize();
        // Half the height before placing and half after puts the item's middle at the cursor. With
        // spacing off the cursor stays, and the pieces of one text share one place.
        if (cursor.verticalSpacing) _Advance(cursor, preferred.y);
        item.object().SetRelativePosition({cursor.x, cursor.y, 0});
        if (cursor.verticalSpacing) _Advance(cursor, preferred.y);
        if (line.link) {
            _Linked(item.object(), *line.link);
            // Only the rectangle grows to the touch size; the cursor has moved by the text's own
            // height. A text 40 tall gets a rectangle 88 tall, 24 more above and below.
            item.rectangle().SetSize({std::max(preferred.x, LINK_TARGET), std::max(preferred.y, LINK_TARGET)});
        } else {
            item.takesPointer = false;
        }
    }
    return _Run::On;
}

const engine::Sprite* ScrollBox::_LineSprite(const ContentScript::Line& line) {
    const engine::Sprite* sprite = assetBank.GetSprite(line.value);
    if (!sprite) _Report(line.number, "the asset bank holds no sprite named \"" + line.value + "\"; the page ends here");
    return sprite;
}

ScrollBox::_Run ScrollBox::_Image(const ContentScript::Line& line, _Cursor& cursor) {
    const engine::Sprite* sprite = _LineSprite(line);
    if (!sprite || !_Room(line.number, 1)) return _Run::EndScript;
    engine::Image& item = _AddImage(*sprite, cursor.scale, cursor.rotation, cursor.color);
    // The sprite's unscaled height, because _Advance applies the cursor's scale itself.
    float h = static_cast<float>(sprite->height());
    if (cursor.verticalSpacing) _Advance(cursor, h);
    item.object().SetRelativePosition({cursor.x, cursor.y, 0});
    if (cursor.verticalSpacing) _Advance(cursor, h);
    if (line.link) _Linked(item.object(), *line.link);
    else item.takesPointer = false;
    return _Run::On;
}

// Stays out of the layout: it reads scale, rotation and colour from the cursor but sets no
// position and adds nothing to contentHeight.
ScrollBox::_Run ScrollBox::_BackgroundImage(const ContentScript::Line& line, const _Cursor& cursor) {
    const engine::Sprite* sprite = _LineSprite(line);
    if (!sprite || !_Room(line.number, 1)) return _Run::EndScript;
    _AddImage(*sprite, cursor.scale, cursor.rotation, cursor.color).takesPointer = false;
    return _Run::On;
}

ScrollBox::_Run ScrollBox::_ImageRow(const ContentScript::Line& line, _Cursor& cursor) {
    std::vector<const engine::Sprite*> sprites;
    for (const std::string& name : ContentScript::Split(line.value, ",")) {
        const engine::Sprite* sprite = assetBank.GetSprite(name);
        if (!sprite) {
            _Report(line.number, "the asset bank holds no sprite named \"" + name + "\", so the row is empty");
            // One missing sprite drops the whole row, yet the page goes on, unlike a missing
            // sprite on an image line.
            sprites.clear();
            break;
        }
        sprites.push_back(sprite);
    }
    // Asked for the row as a whole, so a row is never cut in the middle.
    if (!_Room(line.number, sprites.size())) return _Run::EndScript;
    float h = _AddImages(sprites, cursor.x, cursor.y, static_cast<float>(cursor.imageRowSpacing), cursor.scale,
                         cursor.rotation, cursor.color);
    // The row moves the cursor whatever verticalSpacing says. A height of 100 at scale 0.5 with
    // line spacing 1 takes 50.5; an empty row has height 0 and still takes the line spacing.
    cursor.y -= cursor.scale * h + cursor.lineSpacing * cursor.scale;
    contentHeight += cursor.scale * h + cursor.lineSpacing * cursor.scale;
    return _Run::On;
}

float ScrollBox::_AddImages(const std::vector<const engine::Sprite*>& sprites, float x, float y, float space,
                            float scale, float rotation, engine::Color color) {
    if (sprites.empty()) return 0;
    float total = 0, tallest = 0;
    for (const engine::Sprite* s : sprites) {
        total += static_cast<float>(s->width()) + space;
        tallest = std::max(tallest, static_cast<float>(s->height()));
    }
    std::vector<engine::Image*> images;
    for (const engine::Sprite* s : sprites) images.push_back(&_AddImage(*s, scale, rotation, color));
    auto width = [&](size_t j) { return static_cast<float>(sprites[j]->width()); };
    if (sprites.size() > 1) x += (-space * 0.5f + width(0) * 0.5f - total * 0.5f) * scale;
    // The given y is the row's top edge, and the images share one middle line: with the tallest at
    // 100 and scale 0.5 it lies 25 below.
    float rowY = y - tallest * 0.5f * scale;
    for (size_t j = 0; j < images.size(); ++j) {
        images[j]->object().SetRelativePosition({x, rowY, 0});
        images[j]->takesPointer = false;
        x += space * scale + width(j) * 0.5f * scale;
        if (j + 1 < images.size()) x += space * scale + width(j + 1) * 0.5f * scale;
    }
    // Unscaled, as the caller multiplies by the scale.
    return tallest;
}

void ScrollBox::_Advance(_Cursor& cursor, float h) {
    // An item 40 tall at scale 1 with line spacing 1 takes 21 on each call, so 42 in all. The
    // cursor and contentHeight must move by the same step, or the scroll range no longer matches
    // the items.
    float step = cursor.scale * h / 2 + cursor.lineSpacing * cursor.scale;
    cursor.y -= step;
    contentHeight += step;
}

engine::InterfaceText& ScrollBox::_AddText(const engine::FontFamily* font, int size, float scale, float rotation,
                                           engine::Color color, const std::string& text) {
    // The text is also the object's name, by which SetPosition finds a line; with allCaps on, the
    // name to look for is in capitals.
    auto& item = _AddItem(text, scale, rotation).Add<engine::InterfaceText>();
    item.text = text;
    item.font = font;
    item.fontSize = size;
    item.color = color;
    item.alignment = engine::TextAlignment::Centre;
    return item;
}

engine::Image& ScrollBox::_AddImage(const engine::Sprite& sprite, float scale, float rotation, engine::Color color) {
    auto& item = _AddItem(sprite.name(), scale, rotation).Add<engine::Image>();
    item.sprite = &sprite;
    item.color = color;
    item.SizeToSprite();
    return item;
}

engine::SceneObject& ScrollBox::_AddItem(const std::string& name, float scale, float rotation) {
    ++_items;
    engine::SceneObject& item = world().CreateObject(name, content.get());
    item.SetRelativeScale({scale, scale, scale});
    item.SetRelativeAngles({0, 0, rotation});
    return item;
}

bool ScrollBox::_Room(int line, size_t count) {
    // The count is tested before anything is made, so _items never passes MAX_ITEMS, and exactly
    // 2000 items still fit.
    if (_items + count <= MAX_ITEMS) return true;
    _Report(line, "the page has more than " + std::to_string(MAX_ITEMS) + " items; the rest is left out");
    return false;
}

// Any other value, "True" and "1" included, counts as false.
bool ScrollBox::_GetBool(const std::string& data) { return data == "true"; }

std::optional<engine::Color> ScrollBox::_GetColor(const std::string& data, engine::Color color) {
    std::vector<std::string> parts = ContentScript::Split(data, ",");
    if (parts.size() != 3 && parts.size() != 4) return std::nullopt;
    // Three numbers keep the alpha in force: "1,0,0" over an alpha of 0.5 gives 1, 0, 0, 0.5.
    float c[4] = {0, 0, 0, color.a};
    for (size_t i = 0; i < parts.size(); ++i) {
        auto d = ContentScript::Decimal(parts[i]);
        if (!d) return std::nullopt;
        c[i] = *d;
    }
    return engine::Color(c[0], c[1], c[2], c[3]);
}
