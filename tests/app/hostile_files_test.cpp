// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/support/run_driver.h"
#include "tests/support/temp_assets.h"

namespace {

// Damaged, truncated, huge, binary and deeply nested files given to the real game: each must
// end with a message naming the file (and the field where there is one), with exit 1 or a
// sound fallback, and never with a crash, a hang or a sanitizer report.
struct Hostile {
    // Tells the rows of one table apart: RunAll prints it with each failed expectation.
    const char* label;
    // Called once in a fresh scratch folder before the game starts. It may write nothing, as for
    // the row that points the game at /dev/zero.
    std::function<void(const testing_support::TempAssets&)> make;  // writes the files
    std::string arguments;                                          // ROOT stands for the scratch folder
    // 0 where the game reports the trouble and plays on, 1 where it refuses the input.
    int exitCode;
    // Sought in the output exactly as written: ROOT is not replaced here, only in arguments and
    // named.
    std::string message;
    // Some rows put other telling text here, such as "not copied: /Pool(Clone)" or "--set /a:"; it
    // too is only sought as a substring.
    std::string named;  // the path the message must name, under ROOT
};

// Reserves the full size first, so that hundreds of thousands of appends never regrow the string.
// Zero times gives an empty string.
std::string Repeated(const std::string& piece, size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// Nested(2) is "[[]]". The brackets balance, so the text is valid JSON and its depth is the only
// ground for refusing it.
std::string Nested(size_t depth) { return Repeated("[", depth) + Repeated("]", depth); }

// Well-formed at any depth: NestedChildren(1) is {"objects": [{"name": "a", "children": [{"name":
// "b"}]}]}.
std::string NestedChildren(size_t depth) {
    return "{\"objects\": [" + Repeated("{\"name\": \"a\", \"children\": [", depth) + "{\"name\": \"b\"}" +
           Repeated("]}", depth) + "]}";
}

// The same bytes on every run, so a failure repeats. As 131 is odd, each stretch of 256 bytes
// holds every byte value once: it starts 0x07, 0x8a, 0x0d, has its first newline at index 129 and
// its first NUL at index 211.
std::string Binary() {
    std::string out;
    for (int i = 0; i < 4096; ++i) out += static_cast<char>((i * 131 + 7) & 0xff);
    return out;
}

void Sparse(const std::filesystem::path& file, std::uintmax_t bytes) {
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the line is in the
    // file before the resize below. That first line is a valid event, which leaves the size as the
    // thing to refuse.
    std::ofstream(file) << "1 key-down Up\n";
    // Growing a file this way fills it with zero bytes without writing them, so on most file
    // systems a huge file costs almost no disk or time.
    std::filesystem::resize_file(file, bytes);
}

// Opening a FIFO for reading normally blocks until something writes to it, and nothing here does.
// A game that opened it before checking its kind would hang.
void Fifo(const std::filesystem::path& file) {
    std::filesystem::create_directories(file.parent_path());
    // mkfifo fails if the path exists already. A failed ASSERT returns from this function only, so
    // RunAll still starts the game afterwards.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
}

// Works on its own copy of the text. With root /tmp/x, "--prefs ROOT/prefs.json" becomes "--prefs
// /tmp/x/prefs.json". Each search starts again from the beginning, so root must not itself contain
// ROOT, or the loop would never end.
std::string Replaced(std::string text, const std::string& root) {
    for (size_t at; (at = text.find("ROOT")) != std::string::npos;) text.replace(at, 4, root);
    return text;
}

// Uses EXPECT throughout, so one failing row does not keep the later ones from running.
void RunAll(const std::vector<Hostile>& cases) {
    for (auto& c : cases) {
        // A new folder for each row: no file made for one case can reach the next.
        testing_support::TempAssets scratch;
        c.make(scratch);
        std::string output;
        const std::string root = scratch.root().string();
        // The override points the game at the scratch assets, which is why the rows write scenes,
        // templates, sprites and sounds under "assets/".
        int code = testing_support::RunDriver(Replaced(c.arguments, root), &output, "STARWRAP_ASSETS=" + root + "/assets");
        EXPECT_EQ(code, c.exitCode) << c.label << "\n" << output.substr(0, 2000);
        EXPECT_NE(output.find(c.message), std::string::npos) << c.label << "\n" << output.substr(0, 2000);
        EXPECT_NE(output.find(Replaced(c.named, root)), std::string::npos) << c.label << " names the file\n" << output.substr(0, 2000);
        // Rows with input of many megabytes, such as the 10 MB word, fail here if the game echoes
        // that input whole.
        EXPECT_LT(output.size(), 20000u) << c.label << ": what is shown of outside data stays short";
        // The exit code alone would not do: AddressSanitizer also exits with 1 by default, as a
        // refused file does, and an undefined behaviour report normally lets the program go on.
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "terminate called"})
            EXPECT_EQ(output.find(report), std::string::npos) << c.label << "\n" << output.substr(0, 4000);
        // Outside bytes are shown escaped: a file never sends the terminal its own commands.
        const size_t control = output.find_first_of(std::string("\0\x01\x02\x03\x07\x08\x0b\x0c\x0d\x1b\x7f", 11));
        // The set above is given its length, 11, because it begins with a NUL that would otherwise
        // end it. Newline and tab are not in it, so ordinary output passes.
        EXPECT_EQ(control, std::string::npos) << c.label << ": a control byte at " << control;
    }
}

// Ends in a space so that further options can be appended directly.
const std::string kRun = "--headless --scene showcase --frames 3 ";

TEST(HostileFilesTest, DamagedStoresFallBackToDefaultsAndTheRunGoesOn) {
    auto store = [](std::string text) {
        // Captures the text by value, since the returned function runs long after store has
        // returned. The path is relative to the scratch root, so it matches ROOT/prefs.json.
        return [text](const testing_support::TempAssets& s) { s.Write("prefs.json", text); };
    };
    // Every row expects exit 0 along with its message. The huge store is valid JSON of just over 3
    // MiB, so only its size can rule it out, and 1e999 is valid JSON grammar but lies beyond a
    // double's largest value, about 1.8e308. /dev/zero has no end, so reading it whole would never
    // finish.
    RunAll({
        {"truncated", store("{\"levelIndex\": 3"), kRun + "--prefs ROOT/prefs.json", 0, "damaged", "ROOT/prefs.json"},
        {"binary", store(Binary()), kRun + "--prefs ROOT/prefs.json", 0, "damaged", "ROOT/prefs.json"},
        {"200,000 levels deep", store(Nested(200000)), kRun + "--prefs ROOT/prefs.json", 0, "damaged", "ROOT/prefs.json"},
        {"too large for a double", store("{\"levelIndex\": 1e999}"), kRun + "--prefs ROOT/prefs.json", 0, "damaged",
         "ROOT/prefs.json"},
        {"huge", store("{\"k\": \"" + std::string(3 << 20, 'x') + "\"}"), kRun + "--prefs ROOT/prefs.json", 0,
         "larger than", "ROOT/prefs.json"},
        {"a device", [](auto&) {}, kRun + "--prefs /dev/zero", 0, "not a regular file", "/dev/zero"},
        {"a FIFO", [](auto& s) { Fifo(s.root() / "prefs.json"); }, kRun + "--prefs ROOT/prefs.json", 0,
         "not a regular file", "ROOT/prefs.json"},
        {"a folder", [](auto& s) { std::filesystem::create_directories(s.root() / "prefs.json"); },
         kRun + "--prefs ROOT/prefs.json", 0, "not a regular file", "ROOT/prefs.json"},
    });
}

// Unlike a damaged store, a broken scene or template has no default to stand in for it, so each
// row expects exit 1.
TEST(HostileFilesTest, BrokenScenesAndTemplatesNameTheirFile) {
    auto scene = [](std::string text) {
        return [text](const testing_support::TempAssets& s) { s.Write("assets/scenes/hostile.json", text); };
    };
    const std::string run = "--headless --frames 3 --scene hostile";
    const std::string file = "ROOT/assets/scenes/hostile.json";
    // The 1e300 scale fits a double but not a float, whose limit is about 3.4e38: it passes the
    // parser, and the message must name the field. The huge scene is valid JSON followed by 17 MiB
    // of spaces, so size alone refuses it. The rows run with --check name no scene, so the check
    // has to find the file by itself.
    RunAll({
        {"too large for a double", scene("{\"objects\": [{\"name\": \"a\", \"position\": [1e999, 0, 0]}]}"), run, 1,
         "number overflow parsing '1e999'", file},
        {"30,000 levels of children", scene(NestedChildren(30000)), run, 1, "nested deeper than 100 levels", file},
        // Its NUL bytes alone refuse it: the parser would take the first for the end of the text.
        {"binary", scene(Binary()), run, 1, "a NUL byte, which JSON text never holds", file},
        {"truncated", scene("{\"objects\": [{\"name\": \"a\""), run, 1, "syntax error", file},
        {"huge", scene("{\"objects\": []}" + std::string(17 << 20, ' ')), run, 1, "larger than", file},
        {"beyond a float", scene("{\"objects\": [{\"name\": \"a\", \"scale\": 1e300}]}"), run, 1,
         "/objects/0/scale: expected a number within a float's range", file},
        {"checked", scene("{\"objects\": [{\"name\": \"a\", \"rotation\": 1e999}]}"), "--check", 1, "number overflow", file},
        {"a template in the check",
         [](auto& s) { s.Write("assets/templates/hostile.json", "{\"name\": \"t\", \"scale\": [1e999, 1]}"); }, "--check",
         1, "number overflow", "ROOT/assets/templates/hostile.json"},
    });
}

TEST(HostileFilesTest, TemplatesThatCopyThemselvesAreRefused) {
    // The template pools two copies of itself, and each copy would bring a pool of two more: 2, 4,
    // 8 and so on without end.
    auto selfCopying = [](const testing_support::TempAssets& s) {
        s.Write("assets/templates/hostile.json",
                R"({"name": "Pool", "components": [{"type": "AdvancedObjectPooler", "id": "loop",
                    "pooledObject": {"template": "hostile"}, "initialize": 2}]})");
        s.Write("assets/scenes/hostile.json", R"({"objects": [{"template": "hostile"}]})");
    };
    // Neither template names itself here. The loop only shows when hostile is followed to other
    // and back, through two different fields, instantiate and instantiateOnce.
    auto throughAnother = [](const testing_support::TempAssets& s) {
        s.Write("assets/templates/hostile.json",
                R"({"name": "A", "components": [{"type": "Instantiator", "instantiate": [{"template": "other"}]}]})");
        s.Write("assets/templates/other.json",
                R"({"name": "B", "components": [{"type": "Instantiator", "instantiateOnce": [{"template": "hostile"}]}]})");
        s.Write("assets/scenes/hostile.json", R"({"objects": [{"template": "hostile"}]})");
    };
    // The same data has two outcomes: --check fails and prints the chain of templates, while a
    // played scene leaves out the copy that would close the loop, says which one, and ends with 0.
    RunAll({
        {"a pool of itself, checked", selfCopying, "--check", 1, "copies itself as it comes to life (hostile -> hostile)",
         "templates/hostile.json"},
        {"a pool of itself, played", selfCopying, "--headless --frames 3 --scene hostile", 0,
         "copies itself as it comes to life", "not copied: /Pool(Clone)"},
        {"a copier through another, checked", throughAnother, "--check", 1, "(hostile -> other -> hostile)",
         "templates/hostile.json"},
        {"a copier through another, played", throughAnother, "--headless --frames 3 --scene hostile", 0,
         "copies itself as it comes to life", "not copied: template \"other\""},
    });
}

TEST(HostileFilesTest, BrokenSpritesAreRefusedBeforeTheirRaster) {
    // The name carries the extension, while the scene asks for "hostile" without one, so the same
    // scene serves the SVG and the PNG rows.
    auto sprite = [](std::string name, std::string bytes) {
        return [name, bytes](const testing_support::TempAssets& s) {
            s.Write("assets/sprites/" + name, bytes);
            s.Write("assets/scenes/hostile.json",
                    R"({"objects": [{"name": "a", "components": [{"type": "SpriteRenderer", "sprite": "hostile"}]}]})");
        };
    };
    // Only the signature and the IHDR chunk without its checksum, 8 + 4 + 4 + 13 = 29 bytes; the
    // length is passed because the text holds NULs. PNG numbers are big-endian, so 00 00 ea 60 is
    // 60000 for both width and height. At four bytes a pixel that would take 14.4 GB.
    std::string hugePng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\xea\x60\0\0\xea\x60\x08\x06\0\0\0", 29);
    const std::string run = "--headless --frames 3 --scene hostile";
    // An inch counts as 96 pixels, so 900in by 1in must be reported as 86400x96. The truncated PNG
    // keeps 20 bytes, which end right after the width, so there is no height to report and the
    // message is the general one.
    RunAll({
        {"a 60000 x 60000 SVG",
         sprite("hostile.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="60000" height="60000"><rect width="1" height="1"/></svg>)"),
         run, 1, "declares 60000x60000 pixels", "ROOT/assets/sprites/hostile.svg"},
        {"an SVG sized in inches",
         sprite("hostile.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1 1" width="900in" height="1in"/>)"),
         run, 1, "declares 86400x96 pixels", "ROOT/assets/sprites/hostile.svg"},
        // The image library read these as pixels: 13 to 20 GB for a 100-byte file.
        {"an SVG sized in a unit the check does not read",
         sprite("hostile.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="60000ex" height="60000ex"/>)"), run, 1,
         "declares its width as \"60000ex\", which is not a length in px, in, cm, mm, pt or pc",
         "ROOT/assets/sprites/hostile.svg"},
        {"an SVG sized in words",
         sprite("hostile.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="wide" height="1"/>)"), run, 1,
         "declares its width as \"wide\"", "ROOT/assets/sprites/hostile.svg"},
        {"an SVG with no size", sprite("hostile.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"><rect width="90000" height="90000"/></svg>)"),
         run, 1, "declares no size", "ROOT/assets/sprites/hostile.svg"},
        {"a 60000 x 60000 PNG", sprite("hostile.png", hugePng), run, 1, "declares 60000x60000 pixels",
         "ROOT/assets/sprites/hostile.png"},
        {"a truncated PNG", sprite("hostile.png", hugePng.substr(0, 20)), run, 1, "cannot be read as an image",
         "ROOT/assets/sprites/hostile.png"},
        {"binary", sprite("hostile.svg", Binary()), run, 1, "cannot be read as an image", "ROOT/assets/sprites/hostile.svg"},
        // Found by fuzzing: the image library chose a decoder by these bytes, which then
        // asked for 500 petabytes.
        {"another format's magic", sprite("hostile.svg", "gimp xcf v011" + std::string(200, '\x7f')),
         run, 1, "not an SVG file", "ROOT/assets/sprites/hostile.svg"},
    });
}

TEST(HostileFilesTest, SoundsClaimingEndlessLengthsAreRefusedUnread) {
    // Copies a fixture from the source tree under the name the scene's clip refers to. With four
    // channels, 2^62 frames make 2^64 samples, which is 0 in a 64-bit size: a limit applied only
    // after that product would see nothing wrong.
    auto sound = [](std::string fixture) {
        return [fixture](const testing_support::TempAssets& s) {
            // A missing fixture raises no error here: an empty sound is written, and the row then
            // fails for want of its message.
            std::ifstream in(std::filesystem::path(STARWRAP_SOURCE_DIR) / "tests/fixtures/sounds" / fixture, std::ios::binary);
            s.Write("assets/sounds/hostile.ogg", std::string(std::istreambuf_iterator<char>(in), {}));
            s.Write("assets/scenes/hostile.json",
                    R"({"objects": [{"name": "a", "components": [{"type": "AudioSource", "clip": "hostile"}]}]})");
        };
    };
    const std::string named = "ROOT/assets/sounds/hostile.ogg", run = "--headless --frames 3 --scene hostile";
    // The first wrapped its buffer's size to 0; the second asked for more than a vector holds.
    RunAll({
        {"2^62 frames in four channels, checked", sound("four-channels-claiming-2e62-frames.ogg"), "--check", 1,
         "at most 20 are loaded", named},
        {"2^62 frames in four channels, played", sound("four-channels-claiming-2e62-frames.ogg"), run, 1,
         "at most 20 are loaded", named},
        {"2^63 - 1 frames, checked", sound("mono-claiming-2e63-frames.ogg"), "--check", 1, "at most 20 are loaded", named},
    });
}

TEST(HostileFilesTest, BrokenInputScriptsNameTheirFileAndLine) {
    auto script = [](std::string text) {
        return [text](const testing_support::TempAssets& s) { s.Write("input.txt", text); };
    };
    // The store is kept in the scratch folder too, beside the input script.
    const std::string run = kRun + "--prefs ROOT/prefs.json --input ROOT/input.txt";
    RunAll({
        {"binary", script("1 key-down Up\n" + Binary()), run, 1, "input.txt:2:", "ROOT/input.txt"},
        {"a frame far away", script("1000000000000 key-down Up\n"), run, 1, "expected a frame number from 1 to 100000000",
         "ROOT/input.txt:1"},
        {"a far pointer", script("1 pointer-move 1e60 3\n"), run, 1, "expected X Y screen coordinates", "ROOT/input.txt:1"},
        {"a 10 MB word", script("1 " + std::string(10 << 20, 'x') + "\n"), run, 1, "unknown event \"xxxxxxxx",
         "ROOT/input.txt:1"},
        {"huge", [](auto& s) { Sparse(s.root() / "input.txt", std::uintmax_t{100} << 20); }, run, 1, "larger than",
         "ROOT/input.txt"},
        {"a FIFO", [](auto& s) { Fifo(s.root() / "input.txt"); }, run, 1, "not a regular file", "ROOT/input.txt"},
        {"terminal commands", script("1 \x1b]0;owned\x07\x1b[2J key-down Up\n"), run, 1,
         "unknown event \"\\x1b]0;owned\\x07\\x1b[2J\"", "ROOT/input.txt:1"},
        {"a C1 control and a stray byte", script("1 key-down \xc2\x9b" "31m\xff\n"), run, 1,
         "unknown key \"\\xc2\\x9b31m\\xff\"", "ROOT/input.txt:1"},
    });
}

TEST(HostileFilesTest, CountsAndSizesFromDataAreBounded) {
    // Three files in a chain: the scene places the pool template, whose component pools the
    // hostile template, itself a harmless named object.
    auto pool = [](std::string component) {
        return [component](const testing_support::TempAssets& s) {
            s.Write("assets/templates/hostile.json", R"({"name": "Spark"})");
            s.Write("assets/templates/pool.json", R"({"name": "Pool", "components": [)" + component + "]}");
            s.Write("assets/scenes/hostile.json", R"({"objects": [{"template": "pool"}]})");
        };
    };
    // Two billion still fits a 32-bit int, whose largest value is 2147483647, so it is the range
    // check and not a failed conversion that must refuse it.
    const std::string pooler = R"({"type": "AdvancedObjectPooler", "pooledObject": {"template": "hostile"}, "initialize": 2000000000})";
    const std::string emitter = R"({"type": "Emitter2D", "pooledObject": {"template": "hostile"}, "initialize": 5000})";
    // The message has to name the template holding the count, not the scene that places it.
    const std::string named = "ROOT/assets/templates/pool.json";
    RunAll({
        {"a pool of two billion, checked", pool(pooler), "--check", 1,
         "initialize: expected a whole number from 0 to 4096, got 2000000000", named},
        {"a pool of two billion, played", pool(pooler), "--headless --frames 3 --scene hostile", 1,
         "expected a whole number from 0 to 4096", named},
        {"an emitter of 5000 particles, checked", pool(emitter), "--check", 1,
         "initialize: expected a whole number from 0 to 4096, got 5000", named},
    });
}

TEST(HostileFilesTest, FieldAssignmentsOnTheCommandLineAreBounded) {
    auto scene = [](const testing_support::TempAssets& s) {
        s.Write("assets/scenes/hostile.json", R"({"objects": [{"name": "a", "components": [{"type": "AdvancedObjectPooler"}]}]})");
    };
    // The single quote opened here is closed by each row after its value.
    const std::string run = "--headless --frames 3 --scene hostile --set '/a:AdvancedObjectPooler.";
    // Both rows add about 100,000 characters, below the 128 KiB that Linux usually allows for one
    // argument, so the text reaches the game and is refused there.
    RunAll({
        {"50,000 nested lists", scene, run + "id=" + Nested(50000) + "'", 1, "nested deeper than 100 levels", "--set /a:"},
        {"a path of 50,000 names", scene, run + Repeated("a.", 50000) + "id=1'", 1,
         "reaches deeper than the 16 field names a path may have", "--set /a:"},
    });
}

TEST(HostileFilesTest, FailedWritesEndTheRunWithAMessage) {
    // /dev/full opens normally, but every write to it fails with "No space left on device". It is
    // not present on every system.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    auto nothing = [](const testing_support::TempAssets&) {};
    const std::string run = kRun + "--prefs ROOT/prefs.json ";
    // Buffered output may fail only when it is flushed or closed, so a writer that checks nothing
    // but the opening would end with 0 and fail its row.
    RunAll({
        {"--record", nothing, run + "--record /dev/full", 1, "cannot write the recording", "/dev/full"},
        {"--dump", nothing, run + "--dump /dev/full", 1, "No space left on device", "/dev/full"},
        {"--screenshot", nothing, run + "--screenshot /dev/full", 1, "No space left on device", "/dev/full"},
        {"--record-audio", nothing, run + "--record-audio /dev/full", 1, "cannot finish writing the sound", "/dev/full"},
        {"--campaign", nothing, "--headless --frames 3 --prefs ROOT/prefs.json --campaign /dev/full", 1,
         "No space left on device", "/dev/full"},
        {"--art-sheet", nothing, "--art-sheet /dev/full", 1, "No space left on device", "/dev/full"},
    });
}

}  // namespace
