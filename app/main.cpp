// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/options.h"
#include "app/runner.h"

namespace {
// A full disk or a closed pipe must not pass for a printed help: the text is flushed and
// checked before the exit status says it was written.
int WriteOut(const std::string& text) {
    if (std::fputs(text.c_str(), stdout) != EOF && std::fflush(stdout) == 0) return 0;
    std::fprintf(stderr, "starwrap: cannot write to the standard output: %s\n", std::strerror(errno));
    return 1;
}
}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    if (auto error = app::Options::Parse(argc, argv, options); !error.empty()) {
        std::fprintf(stderr, "starwrap: %s\n%s", error.c_str(), app::Options::Usage());
        return 2;
    }
    if (options.help) return WriteOut(app::Options::Usage());
    if (options.version) return WriteOut(std::string("starwrap ") + STARWRAP_VERSION + "\n");
    return app::Run(options);
}
