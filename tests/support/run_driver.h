// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/temp_assets.h"

namespace testing_support {

// Runs the real executable (after `environment`, e.g. "STARWRAP_ASSETS=/x") with a minute's
// limit; returns its exit code (124 when it hung) and keeps what it printed.
inline int RunDriver(const std::string& arguments, std::string* output = nullptr, const std::string& environment = "") {
    TempAssets scratch;
    auto log = scratch.root() / "out.txt";
    std::string command = environment + " timeout 60 " + std::string(STARWRAP_EXE) + " " + arguments + " > " +
                          log.string() + " 2>&1 < /dev/null";
    int status = std::system(command.c_str());
    if (output) {
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        *output = text.str();
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testing_support
