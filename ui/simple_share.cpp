// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/simple_share.h"

#include <fstream>
#include <system_error>

#include "core/centre_message.h"
#include "core/level_progress.h"
#include "engine/platform/log.h"
#include "engine/platform/share_bridge.h"
#include "engine/platform/timestamped_file.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"
#include "engine/scene/world.h"

// Fills in the share text, writes the picture into the data folder, then hands both to one of
// three outlets. A share bridge is preferred, then the services' own SharePicture, and saving to
// the pictures folder is the fallback when that returns false. The picture is written first
// because all three outlets take its path. A failure before that point is logged and ends the
// share.
STARWRAP_COMPONENT(SimpleShare);

namespace {
constexpr const char* INTENT = "android.content.Intent";

// A bare file name: the picture must land in the folder it is meant for.
bool IsPlainFileName(const std::string& name) {
    std::filesystem::path p(name);
    // "shots/a.png" fails because its filename is only "a.png". "." and ".." equal their own
    // filenames, so they are refused by name, and the last test catches a backslash on platforms
    // where it does not separate folders.
    return !name.empty() && p == p.filename() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

void SimpleShare::Describe(engine::ComponentType& type) { type.Bind("Share", &SimpleShare::Share); }

void SimpleShare::Visit(engine::Fields& f) {
    f("shareImage", shareImage)("ScreenshotName", ScreenshotName)("ShareText", ShareText)("score", score);
    f("note", note)("messageFont", messageFont)("messageSize", messageSize)("messageColor", messageColor);
}

void SimpleShare::OnFirstFrame() {
    if (auto* bridge = world().services().shareBridge()) bridge->SetDebugLogging(true);
}

void SimpleShare::Share() { ShareNativeImage(_Text()); }

std::string SimpleShare::_Text() const {
    std::string text = ShareText;
    auto put = [&text](const std::string& mark, const std::string& value) {
        // The search resumes after the inserted value, so a value containing its own mark cannot
        // loop forever. With "{score}" at 4 and the value "120", the next search starts at 7.
        for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    };
    put("{score}", score ? score->text : "0");
    // With no current LevelProgress, "{level}" stays in the text as written.
    if (Kite::LevelProgress* progress = Kite::LevelProgress::current(world()))
        put("{level}", std::to_string(progress->GetCurrentLevel()));
    return text;
}

void SimpleShare::ShareNativeImage(const std::string& shareText) {
    engine::Services& services = world().services();
    // A development build stops here, before any file is written.
    if (services.IsDevelopmentBuild()) {
        engine::Log::Error("social sharing does not work in the development environment, only on a device");
        return;
    }
    if (!IsPlainFileName(ScreenshotName)) {
        engine::Log::Error("SimpleShare: ScreenshotName \"" + ScreenshotName + "\" is not a plain file name");
        return;
    }
    std::filesystem::path picture = services.DataFolder() / ScreenshotName;
    if (!_WritePicture(picture)) return;
    // SharePicture is tried only without a bridge; its false result is what leads to the desktop
    // save.
    if (auto* bridge = services.shareBridge()) _SendIntent(*bridge, picture.string(), shareText);
    else if (!services.SharePicture(picture, shareText)) _SaveToPictures(picture, shareText);
    // The picture lies in the data folder, and in a browser the pictures folder does too.
    services.DataFolderWritten();
}

bool SimpleShare::_WritePicture(const std::filesystem::path& file) const {
    std::string error = "no shareImage";
    std::error_code ec;
    // Taking `ec` keeps a failure here from throwing; the outcome is judged by SavePng below.
    std::filesystem::create_directories(file.parent_path(), ec);
    // SavePng replaces the preset `error` when it fails, so the log tells a missing image from a
    // failed write.
    if (shareImage && shareImage->SavePng(file, error)) return true;
    engine::Log::Error("cannot write the picture to share, " + file.string() + ": " + error);
    return false;
}

// Builds an Android send intent by class and method name, so a misspelt name shows up only at run
// time. The picture travels as a stream extra, the text as a text extra, and the type tells
// Android which apps to offer.
void SimpleShare::_SendIntent(engine::ShareBridge& bridge, const std::string& path, const std::string& shareText) {
    using Handle = engine::ShareBridge::Handle;
    Handle intent = bridge.NewObject(INTENT);
    Handle send = bridge.StaticField(INTENT, "ACTION_SEND");
    bridge.Call(intent, "setAction", {send});
    Handle uri = bridge.CallStatic("android.net.Uri", "parse", {"file://" + path});
    Handle stream = bridge.StaticField(INTENT, "EXTRA_STREAM");
    bridge.Call(intent, "putExtra", {stream, uri});
    bridge.Call(intent, "setType", {std::string("image/png")});
    Handle text = bridge.StaticField(INTENT, "EXTRA_TEXT");
    bridge.Call(intent, "putExtra", {text, shareText});
    Handle chooser = bridge.CallStatic(INTENT, "createChooser", {intent, std::string("Share")});
    Handle activity = bridge.CurrentActivity();
    // The chooser wraps the finished intent; 0 is the request code.
    bridge.Call(activity, "startActivityForResult", {chooser, 0});
}

void SimpleShare::_SaveToPictures(const std::filesystem::path& picture, const std::string& shareText) {
    std::filesystem::path folder = world().services().PicturesFolder() / PICTURES_SUBFOLDER;
    // A new name each time: an earlier share is the player's to keep.
    std::filesystem::path copy =
        engine::TimestampedFile::In(folder, picture.stem().string(), picture.extension().string());
    std::filesystem::path textFile = copy;
    // The text takes the picture's new name, so the pair stays together: "a.png" goes with
    // "a.txt".
    textFile.replace_extension(".txt");
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Each step runs only while `ec` is clear, so the first error is the one reported and no text
    // is written without its picture.
    if (!ec) std::filesystem::copy_file(picture, copy, std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) {
        std::ofstream out(textFile, std::ios::trunc);
        out << shareText << '\n';
        // A stream reports failure through its own state, so it is turned into an error code for
        // the check below.
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (ec) {
        engine::Log::Error("cannot save the shared picture in " + folder.string() + ": " + ec.message());
        return;
    }
    engine::Log::Info("shared picture saved as " + copy.string());
    // A centre message is shown in capitals, so this names the folders rather than spelling a path.
    std::string where = "Picture saved in " + folder.parent_path().filename().string() + "/" + PICTURES_SUBFOLDER;
    // With neither a note nor a current CentreMessage, the log line above is the only notice.
    if (note) note->SetText(where);
    else if (Kite::CentreMessage* messages = Kite::CentreMessage::current(world()))
        messages->Message(messageFont, messageSize, messageColor, where, MESSAGE_SECONDS, 0);
}
