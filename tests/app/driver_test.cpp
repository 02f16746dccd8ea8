#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "tests/support/temp_assets.h"

namespace {

// Runs the real executable; returns its exit code and keeps what it printed.
int RunDriver(const std::string& arguments, std::string* output = nullptr) {
    testing_support::TempAssets scratch;
    auto log = scratch.root() / "out.txt";
    std::string command = std::string(STARWRAP_EXE) + " " + arguments + " > " + log.string() + " 2>&1";
    int status = std::system(command.c_str());
    if (output) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        *output = text.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DriverTest, HeadlessRunWritesTheWholeState) {
    testing_support::TempAssets scratch;
    auto dump = scratch.root() / "state.json";
    auto prefs = scratch.root() / "prefs.json";
    ASSERT_EQ(RunDriver("--headless --scene showcase --frames 120 --seed 3 --prefs " + prefs.string() + " --dump " +
                        dump.string()),
              0);
    std::ifstream in(dump);
    auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["frame"], 120);
    EXPECT_NEAR(state["time"].get<double>(), 2.0, 1e-9);
    EXPECT_EQ(state["scenes"], nlohmann::json::array({"showcase"}));
    ASSERT_FALSE(state["objects"].empty());
    for (auto& object : state["objects"]) {
        for (const char* key : {"path", "name", "active", "position", "rotation", "scale", "components"})
            EXPECT_TRUE(object.contains(key)) << key;
        for (auto& component : object["components"]) {
            EXPECT_TRUE(component.contains("type"));
            EXPECT_TRUE(component.contains("enabled"));
        }
    }
    EXPECT_TRUE(state.contains("preferences"));
    EXPECT_TRUE(state.contains("statics"));
}

TEST(DriverTest, BadCommandLinesExitWithTwo) {
    const std::pair<const char*, const char*> cases[] = {
        {"--bogus", "unknown option \"--bogus\""},
        {"--frames", "--frames needs a value"},
        {"--frames -3", "--frames needs a whole number from 1"},
        {"--dt 0", "--dt needs seconds above 0"},
        {"--seed abc", "--seed needs a non-negative whole number"},
    };
    for (auto& [arguments, message] : cases) {
        std::string output;
        EXPECT_EQ(RunDriver(arguments, &output), 2) << arguments;
        EXPECT_NE(output.find(message), std::string::npos) << output;
    }
}

TEST(DriverTest, RunFailuresExitWithOne) {
    std::string output;
    EXPECT_EQ(RunDriver("--headless --frames 1 --scene no_such_scene", &output), 1);
    EXPECT_NE(output.find("no_such_scene"), std::string::npos) << output;
    EXPECT_EQ(RunDriver("--headless --frames 1 --input /nonexistent/input.txt", &output), 1);
    EXPECT_NE(output.find("cannot read the input file"), std::string::npos) << output;
}

TEST(DriverTest, CheckValidatesTheShippedData) {
    std::string output;
    EXPECT_EQ(RunDriver("--check", &output), 0) << output;
    EXPECT_NE(output.find("data check passed"), std::string::npos) << output;
}

}  // namespace
