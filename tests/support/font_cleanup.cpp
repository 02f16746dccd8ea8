// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/render/font_library.h"

namespace {

// Fonts stay open for the whole process, as in the game; closing them once at the end keeps
// the leak checker's report to real leaks.
class FontCleanup : public ::testing::Environment {
public:
    void TearDown() override { engine::FontLibrary::CloseAll(); }
};

[[maybe_unused]] ::testing::Environment* const cleanup = ::testing::AddGlobalTestEnvironment(new FontCleanup);

}  // namespace
