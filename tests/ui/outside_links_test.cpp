// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/centre_message.h"
#include "core/level_progress.h"
#include "engine/ui/button.h"
#include "engine/ui/interface_text.h"
#include "tests/support/log_capture.h"
#include "tests/support/page_world.h"
#include "ui/rate_button.h"
#include "ui/simple_share.h"

namespace {

using testing_support::LogCapture;
using testing_support::PageWorld;

// The network state is set before the page loads and then switched on in both rounds, so the
// button can differ between them only by what it saw at creation. Of the three calls to RateApp,
// with the web address, with none and with a file address, only the first may reach the list of
// opened addresses.
TEST(RateButtonTest, OfflineAtCreationItStaysLockedAndItOpensOnlyItsAddress) {
    for (bool online : {false, true}) {
        SCOPED_TRACE(online);
        PageWorld page;
        page.services.networkReachable = online;
        page.Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Rate", "components": [{"type": "Image"}, {"type": "Button"},
              {"type": "RateButton", "rateURL": "https://store.example.org/starwrap/rate"}]}]})");
        auto* rate = page.world.FindPath("/Canvas/Rate")->Get<RateButton>();
        page.services.networkReachable = true;
        page.Step();
        ASSERT_TRUE(rate->button);
        EXPECT_EQ(rate->button->interactable, online) << "a network that comes back later changes nothing";
        EXPECT_TRUE(rate->object().activeInScene()) << "a phone build shows it";
        rate->RateApp();
        rate->rateURL.clear();
        rate->RateApp();
        // An address that is not a web page must be refused, whatever the scene data or other code
        // put in the field.
        rate->rateURL = "file:///etc/passwd";
        LogCapture log;
        rate->RateApp();
        EXPECT_EQ(page.services.openedUrls, (std::vector<std::string>{"https://store.example.org/starwrap/rate"}));
    }
}

// The rectangle is still 100 by 100 after loading and takes the text's preferred size in the first
// frame. The text is then made longer: the size must stay as it was, which shows that the fitting
// happens once and is not repeated each frame.
TEST(TextlinkTest, SizesItsRectangleToItsTextOnceAndOpensOnAClick) {
    PageWorld page;
    page.Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Site", "components": [{"type": "InterfaceText", "text": "starwrap.example.org", "fontSize": 24},
          {"type": "Textlink", "link": "https://starwrap.example.org"}]}]})");
    auto* text = page.world.FindPath("/Canvas/Site")->Get<engine::InterfaceText>();
    EXPECT_EQ(text->rectangle().size(), engine::Vec2(100, 100));
    page.Step();
    engine::Vec2 sized = text->PreferredSize();
    EXPECT_EQ(text->rectangle().size(), sized);
    EXPECT_GT(sized.x, 150);
    text->text = "a much longer address than before";
    // Each line of the input script starts with the number of the frame it is for. One frame has
    // already run, so the click falls in the next step.
    page.Input("2 click /Canvas/Site\n");
    page.Step();
    EXPECT_EQ(text->rectangle().size(), sized);
    EXPECT_EQ(page.services.openedUrls, (std::vector<std::string>{"https://starwrap.example.org"}));
}

// The key goes down in frame 3, so two steps must not quit yet. The three after that cover both
// the press and the release, and the pair has to count as one quit.
TEST(ExitTest, TheBackKeyQuits) {
    PageWorld page;
    page.Load(R"({"name": "Home", "components": [{"type": "Exit"}]})");
    page.Input("3 key-down Escape\n4 key-up Escape\n");
    page.Step(2);
    EXPECT_EQ(page.services.quitCalls, 0);
    page.Step(3);
    EXPECT_EQ(page.services.quitCalls, 1);
}

// The centre-screen messenger as the share button sees it.
class MessageLog : public Kite::CentreMessage {
public:
    // Joins text, size and sustain into one string so that a test can compare them together.
    // std::to_string writes a float with six decimals, hence "2.000000" in the expected text.
    void Message(const engine::FontFamily*, int size, engine::Color, const std::string& text, float sustain,
                 float) override {
        shown.push_back(text + " / " + std::to_string(size) + " / " + std::to_string(sustain));
    }
    // Turns true with the first message and stays so, as nothing here ends a message.
    bool MessageShowing() const override { return !shown.empty(); }
    std::vector<std::string> shown;
};

// Gives every share test one page with its own data and pictures folders. Tests set the remaining
// services, such as `device` or `sharesPictures`, then call Make() to load the scene and Share()
// to act on it.
class SimpleShareTest : public ::testing::Test {
protected:
    // Neither folder is created here, so a test can take a folder's existence as proof that
    // sharing wrote something. The development flag is off because sharing refuses to work with it
    // on.
    SimpleShareTest() {
        page.services.dataFolder = page.assets.root() / "data";
        page.services.picturesFolder = page.assets.root() / "Pictures";
        page.services.developmentBuild = false;
    }
    // `fields` is pasted straight after the ShareText value, so it must bring its own leading
    // comma, as in `, "messageSize": 40`. Services that matter at loading have to be set before
    // the call.
    SimpleShare& Make(const std::string& fields = "") {
        page.Load(R"({"name": "Share", "components": [{"type": "SimpleShare", "shareImage": "ship",
                      "ShareText": "I reached level 12 of Starwrap!")" + fields + "}]}");
        page.Step();
        return *page.world.FindPath("/Share")->Get<SimpleShare>();
    }
    // A file that can't be opened reads as no text, so a missing file shows up as a failed
    // comparison in the caller.
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    PageWorld page;
};

// The bridge records each call as a line, with a running number for its result. Comparing whole
// lines therefore checks the order and also which object goes where: the intent #1 receives the
// picture #4 and the text, and the chooser #10 made from it is what the activity #11 starts.
TEST_F(SimpleShareTest, APhoneSendsThePictureThroughItsShareSheetInTheFixedOrder) {
    page.services.device = true;
    SimpleShare& share = Make();
    const std::string path = (page.services.dataFolder / "screenshot.png").string();
    const std::vector<std::string> once = {
        "new android.content.Intent -> #1",
        "android.content.Intent.ACTION_SEND -> #2",
        "#1.setAction(#2) -> #3",
        "android.net.Uri.parse(\"file://" + path + "\") -> #4",
        "android.content.Intent.EXTRA_STREAM -> #5",
        "#1.putExtra(#5, #4) -> #6",
        "#1.setType(\"image/png\") -> #7",
        "android.content.Intent.EXTRA_TEXT -> #8",
        "#1.putExtra(#8, \"I reached level 12 of Starwrap!\") -> #9",
        "android.content.Intent.createChooser(#1, \"Share\") -> #10",
        "current activity -> #11",
        "#11.startActivityForResult(#10, 0) -> #12",
    };
    std::vector<std::string>& calls = page.services.bridge.calls;
    // Loading the page has already made one call, which took no number. It is cleared so that the
    // list holds only what Share() does, starting from #1.
    ASSERT_EQ(calls, std::vector<std::string>{"debug logging on"});
    calls.clear();
    share.Share();
    EXPECT_EQ(calls, once);
    EXPECT_TRUE(std::filesystem::exists(path));
    // With the first picture gone, finding the file again below proves that the second share wrote
    // it anew.
    std::filesystem::remove(path);
    share.Share();
    ASSERT_EQ(calls.size(), 2 * once.size()) << "a second share opens the chooser again";
    // The numbers run on across shares. The first used #1 to #12, so the fourth call of the
    // second, at index 12 + 3, yields #16.
    EXPECT_EQ(calls[once.size() + 3], "android.net.Uri.parse(\"file://" + path + "\") -> #16");
    EXPECT_TRUE(std::filesystem::exists(path)) << "and writes the same file again";
}

TEST_F(SimpleShareTest, ADesktopSavesThePictureAndTextInThePicturesFolder) {
    SimpleShare& share = Make(R"(, "messageSize": 40)");
    MessageLog messages;
    // The messenger is a local object, published for the page's world, so it has to be withdrawn
    // before it goes out of scope. With it withdrawn, the second share below adds nothing to
    // `messages`.
    Kite::CentreMessage::current.Publish(page.world, &messages);
    LogCapture log;
    share.Share();
    EXPECT_EQ(page.services.dataFolderWrites, 1) << "a browser keeps the pictures at once";
    EXPECT_EQ(messages.shown, std::vector<std::string>{"Picture saved in Pictures/Starwrap / 40 / 2.000000"});
    Kite::CentreMessage::current.Withdraw(page.world, &messages);
    auto folder = page.services.picturesFolder / SimpleShare::PICTURES_SUBFOLDER;
    // Each share a new picture and text, named by the time: a second share keeps the first.
    share.Share();
    // The names depend on the clock, so the test gathers the pictures by extension. Two shares
    // made right after each other must still give two files; were the names equal, the second
    // would replace the first and the count would be 1.
    std::vector<std::filesystem::path> pictures;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".png") pictures.push_back(entry.path());
    std::sort(pictures.begin(), pictures.end());
    ASSERT_EQ(pictures.size(), 2u);
    for (const auto& picture : pictures) {
        EXPECT_TRUE(picture.filename().string().starts_with("screenshot-20")) << picture;
        // replace_extension changes the path it is called on, so it works on a copy and `picture`
        // still names the image for the checks after it.
        auto text = picture;
        EXPECT_EQ(Read(text.replace_extension(".txt")), "I reached level 12 of Starwrap!\n");
        EXPECT_EQ(std::filesystem::file_size(picture),
                  std::filesystem::file_size(page.services.dataFolder / "screenshot.png"));
        EXPECT_TRUE(log.Contains(picture.string()));
    }
    EXPECT_TRUE(page.services.bridge.calls.empty());

    // With a note of its own (the game-over panel's), the saying goes there instead.
    page.Load(R"({"name": "Share", "components": [{"type": "SimpleShare", "shareImage": "ship", "note": "/Note"}]},
                 {"name": "Note", "components": [{"type": "InterfaceText"}]})");
    page.Step();
    // The messenger is published again on purpose: the count staying at 1 then shows that the note
    // took the message, not that nobody was there to hear it.
    Kite::CentreMessage::current.Publish(page.world, &messages);
    page.world.FindPath("/Share")->Get<SimpleShare>()->Share();
    Kite::CentreMessage::current.Withdraw(page.world, &messages);
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(page.world.FindPath("/Note")->Get<engine::InterfaceText>()->text, "Picture saved in Pictures/Starwrap");
}

// The picture is written to the data folder first and its path handed over with the text. This
// route must leave the other two alone: no copy in the pictures folder and no call over the
// bridge.
TEST_F(SimpleShareTest, ABrowserHandsThePictureAndTextToItsOwnSharing) {
    page.services.sharesPictures = true;
    SimpleShare& share = Make();
    share.Share();
    ASSERT_EQ(page.services.sharedPictures.size(), 1u);
    const auto& shared = page.services.sharedPictures[0];
    EXPECT_EQ(shared.picture, page.services.dataFolder / "screenshot.png");
    EXPECT_EQ(shared.text, "I reached level 12 of Starwrap!");
    EXPECT_GT(std::filesystem::file_size(shared.picture), 0u) << "the picture is written before it is handed over";
    EXPECT_FALSE(std::filesystem::exists(page.services.picturesFolder / SimpleShare::PICTURES_SUBFOLDER))
        << "nothing is kept in the page's own pictures folder";
    EXPECT_TRUE(page.services.bridge.calls.empty());
}

// The first case has a good file name and fails on the development flag alone; the others have the
// flag off and fail on the name. "../escape.png" would land in the asset root, one level above the
// data folder, so that place is checked too.
TEST_F(SimpleShareTest, NothingIsWrittenInTheDevelopmentEnvironmentOrOutsideTheDataFolder) {
    struct Case {
        bool development;
        const char* name;
        const char* problem;
    };
    const Case cases[] = {
        {true, "screenshot.png", "social sharing does not work in the development environment"},
        {false, "../escape.png", "is not a plain file name"},
        {false, "", "is not a plain file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        page.services.developmentBuild = c.development;
        // As a phone, a share that went ahead would leave calls on the bridge, so an empty list
        // there means that it stopped early.
        page.services.device = true;
        SimpleShare& share = Make(std::string(R"(, "ScreenshotName": ")") + c.name + "\"");
        // Loading makes a bridge call of its own and may log, so the calls are cleared and the
        // capture starts only now. The single line expected is then the refusal from Share().
        page.services.bridge.calls.clear();
        LogCapture log;
        share.Share();
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.problem), std::string::npos) << log.lines[0];
        EXPECT_TRUE(page.services.bridge.calls.empty());
        EXPECT_FALSE(std::filesystem::exists(page.services.dataFolder));
        EXPECT_FALSE(std::filesystem::exists(page.assets.root() / "escape.png"));
    }
}

// {score} takes the text of the object that the "score" path names and {level} the number from the
// published progress. The score stands twice in the sentence, so replacing only the first would
// fail.
TEST_F(SimpleShareTest, TheSharedTextNamesTheScoreAndTheLevelPlayed) {
    struct AtLevel : Kite::LevelProgress {
        int GetCurrentLevel() const override { return 7; }
    } level;
    // Lives on the test's stack, so it is withdrawn as soon as the share has read the level.
    Kite::LevelProgress::current.Publish(page.world, &level);
    page.Load(R"({"name": "Share", "components": [{"type": "SimpleShare", "shareImage": "ship",
                  "score": "/Score", "ShareText": "I scored {score} in level {level}, {score} points!"}]},
                 {"name": "Score", "components": [{"type": "InterfaceText", "text": "4200"}]})");
    page.Step();
    page.world.FindPath("/Share")->Get<SimpleShare>()->Share();
    Kite::LevelProgress::current.Withdraw(page.world, &level);
    // The text beside the picture, under the share's own time-stamped name.
    std::filesystem::path text;
    // The name carries the time and can't be known beforehand. The test shares once into a folder
    // of its own, so the only text file there is the right one.
    for (const auto& entry : std::filesystem::directory_iterator(page.services.picturesFolder / SimpleShare::PICTURES_SUBFOLDER))
        if (entry.path().extension() == ".txt") text = entry.path();
    EXPECT_EQ(Read(text), "I scored 4200 in level 7, 4200 points!\n");
}

}  // namespace
