// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstdio>

#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
    app::Options options;
    if (auto error = app::Options::Parse(argc, argv, options); !error.empty()) {
        std::fprintf(stderr, "starwrap: %s\n%s", error.c_str(), app::Options::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(app::Options::Usage(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("starwrap %s\n", STARWRAP_VERSION);
        return 0;
    }
    return app::Run(options);
}
