#pragma once
#include <filesystem>
#include <string>

#include "engine/math/color.h"
#include "engine/render/font_family.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/interface_text.h"

namespace engine {
class ComponentType;
class ShareBridge;
}  // namespace engine

// Shares a picture and a line of text: on a phone through its share sheet, in a browser
// through the browser's; on a desktop, which has none, by saving both into the user's
// pictures folder and saying where.
class SimpleShare : public engine::Component {
public:
    const engine::Sprite* shareImage = nullptr;
    std::string ScreenshotName = "screenshot.png";
    std::string ShareText = "SimpleShare just works! #SimpleShare";
    // The score the text names: "{score}" in `ShareText` becomes this text's, and "{level}"
    // the number of the level played.
    engine::Ref<engine::InterfaceText> score;
    // Where the desktop says where it saved the picture: this text when set (a panel over
    // the centre of the screen would hide a centre message), else a centre message.
    engine::Ref<engine::InterfaceText> note;
    const engine::FontFamily* messageFont = nullptr;
    int messageSize = 32;
    engine::Color messageColor;

    static void Describe(engine::ComponentType& type);
    void Visit(engine::Fields& f) override;
    void OnFirstFrame() override;

    void Share();
    void ShareNativeImage(const std::string& shareText);

    // The folder under the pictures folder that a desktop share saves into.
    static constexpr const char* PICTURES_SUBFOLDER = "Starwrap";
    static constexpr float MESSAGE_SECONDS = 2;

private:
    // `ShareText` with the score and the level put in.
    std::string _Text() const;
    bool _WritePicture(const std::filesystem::path& file) const;
    void _SendIntent(engine::ShareBridge& bridge, const std::string& path, const std::string& shareText);
    void _SaveToPictures(const std::filesystem::path& picture, const std::string& shareText);
};
