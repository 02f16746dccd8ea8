// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/asset_bank.h"
#include "engine/assets/text_asset.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/math/vec3.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/focus_handler.h"
#include "engine/ui/interface_rect.h"
#include "ui/content_script.h"

namespace engine {
class ComponentType;
class FontFamily;
class Image;
class InterfaceText;
class Sprite;
}  // namespace engine

// An information page: its items are built before the first frame from a content script
// (texts, images, rows of images, backgrounds, links) down a layout cursor, and the player
// drags them up and down, with inertia and a soft stop at both ends. The box does not clip:
// the page around it covers what lies outside. The keys read it too: the page glides to
// show the focused link, and, focused itself, scrolls a step for each arrow up or down
// until it reaches that end.
class ScrollBox : public engine::Component, public engine::FocusHandler {
public:
    Kite::AssetBank assetBank;
    engine::Ref<engine::SceneObject> content;
    const engine::TextAsset* script = nullptr;
    // The page a touch screen shows in place of `script` when set (its touch help first).
    const engine::TextAsset* touchScript = nullptr;
    std::string start;
    std::string lineBreak = "|";
    bool allCaps = false;
    float contentHeight = 0;
    bool horizontal = false;
    bool vertical = true;

    // Past these a script is not a page; the rest is left out and said so.
    static constexpr size_t MAX_ITEMS = 2000;
    static constexpr int MAX_FONT_SIZE = 512;
    static constexpr int MAX_SCRIPT_DEPTH = 4;
    // A link's rectangle reaches at least this far each way round its text, in reference
    // pixels: a thumb's 44 CSS pixels on a phone 360 pixels tall (half a reference pixel each).
    static constexpr float LINK_TARGET = 88;
    // The focus ring's corners round a link, in reference pixels.
    static constexpr float LINK_CORNER = 14;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    void SetPosition(const std::string& name);
    bool TakeArrow(engine::Vec2 way) override;

private:
    // The layout state of one run of the script.
    struct _Cursor {
        float x = 0, y = 0;
        float scale = 1, rotation = 0;
        engine::Color color;
        int fontSize = 32;
        std::string fontName;
        bool verticalSpacing = true;
        float lineSpacing = 1;
        int imageRowSpacing = 8;
    };

    // How a line leaves the page's build: going on; the script ends there (a missing image,
    // too many items), the start-up going on; or the whole start-up stops there (a bad number).
    enum class _Run { On, EndScript, EndStartUp };

    // Runs the script into the page's items, and goes to the start's line.
    void _Build();
    _Run _ExecuteScript(const std::string& text);
    // A "script=NAME" line: that text's lines run here, down the same cursor (so pages share
    // their sections), at most MAX_SCRIPT_DEPTH deep.
    _Run _Script(const ContentScript::Line& line, _Cursor& cursor);
    _Run _Execute(const ContentScript::Line& line, _Cursor& cursor);
    _Run _Number(const ContentScript::Line& line, _Cursor& cursor);
    _Run _Texts(const ContentScript::Line& line, _Cursor& cursor);
    _Run _Image(const ContentScript::Line& line, _Cursor& cursor);
    _Run _BackgroundImage(const ContentScript::Line& line, const _Cursor& cursor);
    _Run _ImageRow(const ContentScript::Line& line, _Cursor& cursor);
    // The sprite of an image or backgroundImage line; without one the script ends, said so.
    const engine::Sprite* _LineSprite(const ContentScript::Line& line);
    // The pieces of a text or textAsset line, one item each.
    std::vector<std::string> _Pieces(const ContentScript::Line& line);
    // Moves the cursor down past half an item of height h and its margin, with vertical spacing on.
    void _Advance(_Cursor& cursor, float h);

    engine::InterfaceText& _AddText(const engine::FontFamily* font, int size, float scale, float rotation,
                                    engine::Color color, const std::string& text);
    engine::Image& _AddImage(const engine::Sprite& sprite, float scale, float rotation, engine::Color color);
    float _AddImages(const std::vector<const engine::Sprite*>& sprites, float x, float y, float space, float scale,
                     float rotation, engine::Color color);
    // Makes an item a link to the address, one the keys can reach.
    void _Linked(engine::SceneObject& item, const std::string& address);
    engine::SceneObject& _AddItem(const std::string& name, float scale, float rotation);
    // Room for count more items; says so when there is none, and the run ends.
    bool _Room(int line, size_t count);

    static bool _GetBool(const std::string& data);
    // Null when data is not three or four numbers.
    static std::optional<engine::Color> _GetColor(const std::string& data, engine::Color color);
    bool _Over();
    // Glides towards the place the keys asked for; false when none is asked.
    bool _Aim(float dt);
    // Asks for the place that shows the focused item, when the focus is on one of the page.
    void _FollowFocus();
    // The content's scroll range: from 0 (the top) to the lowest place.
    float _Lowest() const { return contentHeight - _size.y; }

    void _Report(int line, const std::string& problem) const;

    engine::Ref<engine::InterfaceRect> _rectTransform;
    engine::Vec2 _size;
    engine::Vec3 _previous;
    engine::Vec3 _speed;
    size_t _items = 0;
    // The content's place the keys asked for, while `_aiming`.
    float _aim = 0;
    bool _aiming = false;
    int _depth = 0;
    // Its first frame (that frame's number) came under a closed tab: built at the next.
    bool _unbuilt = false;
    int64_t _firstFrame = 0;
    // The script whose lines are running, named in reports.
    const engine::TextAsset* _running = nullptr;
};
