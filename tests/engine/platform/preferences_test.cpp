// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

#include "engine/platform/preferences.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_assets.h"

namespace {

// Sorted because a directory iterator gives names in no set order, and callers compare whole
// lists. Names that begin with a dot are listed too, so a hidden temporary file left behind shows
// up.
std::vector<std::string> FolderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PreferencesTest, SaveWritesANewFileAndRenamesIt) {
    testing_support::TempAssets folder;
    auto file = folder.root() / "data" / "prefs.json";
    {
        // Nothing in the test makes the "data" folder, so a Save that succeeds has to make it. The
        // inner scope ends this store before the second one is built, so the values checked later
        // can only come from the file.
        engine::Preferences prefs(file);
        EXPECT_EQ(prefs.Integer("levelIndex", 4), 4);
        prefs.SetInteger("levelIndex", 7);
        prefs.SetInteger("nukes5", -2);
        EXPECT_TRUE(prefs.Save());
    }
    EXPECT_EQ(FolderEntries(file.parent_path()), std::vector<std::string>{"prefs.json"}) << "no temporary file is left";
    engine::Preferences again(file);
    EXPECT_EQ(again.Integer("levelIndex"), 7);
    EXPECT_EQ(again.Integer("nukes5"), -2);
    EXPECT_FALSE(again.Has("played"));
}

TEST(PreferencesTest, DamagedFilesAreLoggedAndReadAsEmpty) {
    testing_support::TempAssets folder;
    // In order: an object cut short, bytes that are no JSON, valid JSON that is not an object, and
    // an empty file. The escape \x02 ends before the "g" because that is no hex digit.
    const std::pair<const char*, const char*> cases[] = {
        {"{\"levelIndex\": 3", "damaged"},
        {"\x01\x02garbage", "damaged"},
        {"[1, 2]", "damaged"},
        {"", "damaged"},
    };
    for (auto& [text, message] : cases) {
        auto file = folder.Write("prefs.json", text);
        // Captured before the store is built, since the constructor is what reads the file and
        // logs.
        testing_support::LogCapture log;
        engine::Preferences prefs(file);
        EXPECT_TRUE(prefs.values().empty()) << text;
        EXPECT_TRUE(log.Contains(message)) << text;
        EXPECT_TRUE(log.Contains(file.string())) << "the log names the file";
    }
}

TEST(PreferencesTest, SoundKeysSurviveNextToBadOnes) {
    testing_support::TempAssets folder;
    // One good key among three bad ones: a string, a number above the int limit of 2147483647, and
    // a fraction. Each bad key is dropped by itself and the rest of the file still counts.
    auto file = folder.Write("prefs.json", R"({"levelIndex": 5, "played": "yes", "big": 99999999999, "f": 1.5})");
    testing_support::LogCapture log;
    engine::Preferences prefs(file);
    EXPECT_EQ(prefs.values(), (std::map<std::string, int>{{"levelIndex", 5}}));
    EXPECT_TRUE(log.Contains("\"played\" is not an integer"));
}

TEST(PreferencesTest, AnUnwritableFolderFailsTheSaveWithoutThrowing) {
    testing_support::TempAssets folder;
    // A regular file where the parent folder should be makes the save fail for every user.
    // Permission bits would not do, because root passes them.
    folder.Write("blocker", "a file where a folder should be");
    engine::Preferences prefs(folder.root() / "blocker" / "prefs.json");
    prefs.SetInteger("a", 1);
    testing_support::LogCapture log;
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(log.Contains("cannot"));
}

TEST(PreferencesTest, OutsideValuesAreBoundedAndNeverWrap) {
    testing_support::TempAssets folder;
    // Deep nesting is tried both as the whole text and inside a value, since it could exhaust the
    // stack of a parser that recurses. 1e999 is beyond a double. 18446744073709551615 is 2^64 - 1,
    // which would turn into -1 if simply narrowed to an int. The key of 100 << 10 = 102400 bytes
    // must be shortened in the log with its length given, and 3 << 20 = 3145728 bytes is over the
    // size cap.
    const std::pair<std::string, const char*> cases[] = {
        {std::string(200000, '[') + std::string(200000, ']'), "damaged"},
        {"{\"a\": " + std::string(200000, '[') + std::string(200000, ']') + "}", "damaged"},
        {"{\"levelIndex\": 1e999}", "damaged"},
        {"{\"levelIndex\": 18446744073709551615}", "\"levelIndex\" is not an integer (18446744073709551615)"},
        {"{\"" + std::string(100 << 10, 'k') + "\": \"v\"}", "... (102400 bytes)"},
        {"{\"a\": \"" + std::string(3 << 20, 'x') + "\"}", "larger than the 1048576 bytes allowed"},
    };
    for (auto& [text, message] : cases) {
        auto file = folder.Write("prefs.json", text);
        testing_support::LogCapture log;
        engine::Preferences prefs(file);
        EXPECT_TRUE(prefs.values().empty()) << text.substr(0, 40);
        EXPECT_TRUE(log.Contains(message)) << text.substr(0, 40) << ": " << (log.lines.empty() ? "" : log.lines[0].substr(0, 200));
        for (auto& line : log.lines) EXPECT_LT(line.size(), 400u) << "log lines stay short";
    }
}

// Loading leaves the damaged file where it is; the first save sets its bytes aside under a new
// name before the store is replaced. The second save finds a sound file and must not make another
// copy, so the folder ends with exactly two entries.
TEST(PreferencesTest, ADamagedStoreIsKeptUnderADatedNameAtTheNextSave) {
    // The second: the JSON parser reads a NUL as the end of the text, so what followed it
    // was overwritten unseen.
    for (const std::string& damaged : {std::string("{\"levelIndex\": 3, \"nukes\": \"many\""),
                                      std::string("{\"levelIndex\": 3}") + '\0' + "\x7f garbage {{"}) {
        // Both texts share their first 16 characters and differ at the 17th, a comma or a brace,
        // so 18 are enough to tell the traces apart.
        SCOPED_TRACE(damaged.substr(0, 18));
        testing_support::TempAssets folder;
        auto file = folder.Write("prefs.json", damaged);
        testing_support::LogCapture log;
        engine::Preferences prefs(file);
        EXPECT_TRUE(log.Contains("damaged"));
        prefs.SetInteger("levelIndex", 1);
        ASSERT_TRUE(prefs.Save());
        ASSERT_TRUE(prefs.Save()) << "one copy is enough";
        auto names = FolderEntries(folder.root());
        ASSERT_EQ(names.size(), 2u) << ::testing::PrintToString(names);
        // A name sorts before any longer name that starts with it, so the store itself comes
        // first.
        EXPECT_EQ(names[0], "prefs.json");
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test.
        EXPECT_EQ(names[1].rfind("prefs.json.damaged-", 0), 0u) << names[1];
        // Opened as binary and compared as a std::string, so the NUL and the bytes after it count.
        std::ifstream kept(folder.root() / names[1], std::ios::binary);
        std::stringstream text;
        text << kept.rdbuf();
        EXPECT_EQ(text.str(), damaged);
        EXPECT_EQ(engine::Preferences(file).values(), (std::map<std::string, int>{{"levelIndex", 1}}));
    }
}

TEST(PreferencesTest, AStoreThatCannotBeReadIsNeverOverwritten) {
    testing_support::TempAssets folder;
    auto fifo = folder.root() / "fifo.json";
    // Opening a FIFO for reading normally blocks until a writer opens it, so a store that opened
    // it plainly would hang the test here.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(folder.root() / "folder.json");
    // Reading /dev/zero never reaches an end, so the kind of file has to be decided without
    // reading up to one.
    for (auto file : {fifo, folder.root() / "folder.json", std::filesystem::path("/dev/zero")}) {
        testing_support::LogCapture log;
        engine::Preferences prefs(file);  // returns at once: a FIFO with no writer is not waited for
        EXPECT_TRUE(log.Contains("not a regular file")) << file;
        // The store now holds a value worth saving, yet Save must refuse: what is at the path was
        // never read and would be lost.
        prefs.SetInteger("a", 1);
        EXPECT_FALSE(prefs.Save()) << file;
        EXPECT_TRUE(log.Contains("not saved: the file could not be read")) << file;
    }
    // A rename onto a FIFO succeeds and replaces it, so its kind is checked again after the
    // refused save.
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
    EXPECT_TRUE(std::filesystem::is_directory(folder.root() / "folder.json"));
}

TEST(PreferencesTest, SavesFollowNoPlantedLinkAndClearDeadWritersTemporaries) {
    testing_support::TempAssets folder;
    auto file = folder.root() / "prefs.json";
    auto victim = folder.Write("victim.txt", "keep me");
    // Where a fixed temporary name would have been, and a leftover of a writer that is gone.
    std::filesystem::create_symlink(victim, folder.root() / "prefs.json.new");
    // Both links lead to victim.txt, so a save that wrote through either name would change "keep
    // me".
    std::filesystem::create_symlink(victim, folder.root() / "prefs.json.tmp");
    folder.Write(".prefs.json.999999999.AbCdEf", "half a sto");
    engine::Preferences prefs(file);
    prefs.SetInteger("levelIndex", 2);
    ASSERT_TRUE(prefs.Save());
    std::ifstream in(victim);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "keep me");
    EXPECT_FALSE(std::filesystem::is_symlink(file));
    // Only the dead writer's dot file is cleared. The two links stay, as their names are not of
    // the form the store gives its temporaries.
    EXPECT_EQ(FolderEntries(folder.root()), (std::vector<std::string>{"prefs.json", "prefs.json.new", "prefs.json.tmp", "victim.txt"}));
}

// Writers that save over and over are killed at random moments while a reader checks the file
// each time: it must always be a whole store, either writer's, never torn. The documented
// long run sets STARWRAP_KILL_ROUNDS=1000.
TEST(PreferencesTest, KilledAndConcurrentWritersNeverTearTheStore) {
    testing_support::TempAssets folder;
    auto file = folder.root() / "prefs.json";
    const char* asked = std::getenv("STARWRAP_KILL_ROUNDS");
    // Text that is no number reads as 0 and is raised to 1, so at least one round runs.
    const int rounds = asked ? std::max(1, std::atoi(asked)) : 200;
    std::mt19937 random(12345);
    auto writer = [&file](int id) {
        // The parent gets the child's id, or -1 on failure, and returns at once. The child never
        // leaves the loop below, so it cannot run the rest of the tests; only the kill ends it.
        pid_t pid = ::fork();
        if (pid != 0) return pid;
        engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
        engine::Preferences prefs(file);
        // Writer 1 puts 1000005 in all keys of its save number 5 and writer 2 puts 2000005, so a
        // mix of writers shows as well as a mix of saves.
        for (int n = 0;; ++n) {
            // Every key of one save holds the same number, so a mix of two saves shows.
            for (int k = 0; k < 40; ++k) prefs.SetInteger("key" + std::to_string(k), id * 1000000 + n);
            prefs.Save();
        }
    };
    int torn = 0, whole = 0;
    for (int round = 0; round < rounds; ++round) {
        pid_t first = writer(1), second = writer(2);
        // Checked before the kills, because kill with -1 signals every process the user may
        // signal.
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        // The seed is fixed, so the delays repeat from run to run, though the scheduling does not.
        // The second writer runs up to 3 ms longer, so the two die at unrelated points of a save.
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(random)));
        ::kill(first, SIGKILL);
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random)));
        ::kill(second, SIGKILL);
        ::waitpid(first, nullptr, 0);
        ::waitpid(second, nullptr, 0);
        // The file is kept between rounds, so this skips only the rounds before a first save has
        // landed; they count as neither torn nor whole.
        if (!std::filesystem::exists(file)) continue;  // killed before the first save ended
        testing_support::LogCapture log;
        engine::Preferences read(file);
        std::set<int> numbers;
        for (auto& [key, value] : read.values()) numbers.insert(value);
        // Whole means nothing logged, all 40 keys present and a single number among them. Keys
        // holding both 1000005 and 1000006 would make two numbers and count as torn.
        bool sound = log.lines.empty() && read.values().size() == 40 && numbers.size() == 1;
        sound ? ++whole : ++torn;
    }
    EXPECT_EQ(torn, 0);
    // Without this, a run in which no save ever landed would pass with torn at 0. Of 200 rounds,
    // at least 101 must find a whole store.
    EXPECT_GT(whole, rounds / 2);
    std::filesystem::remove(file);
    engine::Preferences last(file);
    // The store is empty here and still writes its file, which is why prefs.json is in the list
    // below.
    ASSERT_TRUE(last.Save());  // clears what the killed writers left
    EXPECT_EQ(FolderEntries(folder.root()), std::vector<std::string>{"prefs.json"});
}

}  // namespace

// A change put off for later is written at the next moment that asks for it, once.
TEST(PreferencesTest, AChangeSavedLaterIsWrittenOnceWhenAsked) {
    testing_support::TempAssets folder;
    auto file = folder.root() / "prefs.json";
    int saves = 0;
    engine::Preferences prefs(file, [&saves] { ++saves; });
    // With no change waiting, the call reports success without writing or calling the callback.
    EXPECT_TRUE(prefs.SaveIfChanged());
    EXPECT_EQ(saves, 0) << "nothing waits";
    prefs.SetInteger("nukes5", 3);
    prefs.SaveLater();
    EXPECT_FALSE(std::filesystem::exists(file)) << "not written in the frame";
    EXPECT_TRUE(prefs.SaveIfChanged());
    // The first call used up the waiting change, so this one succeeds without a second write.
    EXPECT_TRUE(prefs.SaveIfChanged());
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(engine::Preferences(file).Integer("nukes5"), 3);
}
