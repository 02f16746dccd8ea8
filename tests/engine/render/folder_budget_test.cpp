// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/folder_budget.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/temp_assets.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::FolderBudget;

class FolderBudgetTest : public ::testing::Test {
protected:
    // A file of `kilobytes` KB last used `ago` before now.
    fs::path Put(const std::string& name, int kilobytes, fs::file_time_type::duration ago = 0s) {
        const fs::path file = scratch.root() / name;
        // The temporary stream closes at the end of this statement, before the time is set. A
        // later flush would put the time back to now.
        std::ofstream(file) << std::string(kilobytes * 1024, 'x');
        fs::last_write_time(file, fs::file_time_type::clock::now() - ago);
        return file;
    }
    std::uintmax_t FolderBytes() const {
        std::uintmax_t total = 0;
        for (const auto& entry : fs::directory_iterator(scratch.root())) total += entry.file_size();
        return total;
    }
    testing_support::TempAssets scratch;
};

TEST_F(FolderBudgetTest, TheFolderNeverGrowsPastItsCapAndTheLeastRecentlyUsedGoFirst) {
    FolderBudget budget(scratch.root(), 10 * 1024, 24h);
    const fs::path oldest = Put("oldest", 3, 3h), read = Put("read", 3, 2h), newer = Put("newer", 3, 1h);
    // Makes "read" the most recently used of the three, so "newer", an hour old, goes before it.
    FolderBudget::Used(read);  // read just now: it is the last of them to go
    // The folder starts at 9 KB and the loop adds 6, so 5 or more must go. Dropping "oldest" alone
    // would leave 12 KB, over the cap of 10, so "newer" has to go as well, which leaves 9.
    for (int i = 0; i < 6; ++i) {
        budget.Added(Put("new" + std::to_string(i), 1));
        EXPECT_LE(FolderBytes(), 10u * 1024) << "after adding file " << i;
    }
    EXPECT_FALSE(fs::exists(oldest));
    EXPECT_FALSE(fs::exists(newer));
    EXPECT_TRUE(fs::exists(read));
    EXPECT_TRUE(fs::exists(scratch.root() / "new5"));
}

TEST_F(FolderBudgetTest, FilesUnusedForTooLongGoAtTheFirstAdditionWhateverTheRoom) {
    // Three files of 1 KB are far below the 1 MB cap, so only the 24 hour limit decides: 25 hours
    // goes, 23 stays. The files are made after the budget, so it is Added that finds the stale
    // one.
    FolderBudget budget(scratch.root(), 1024 * 1024, 24h);
    const fs::path stale = Put("earlier-release", 1, 25h), fresh = Put("fresh", 1, 23h);
    budget.Added(Put("added", 1));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(scratch.root() / "added"));
}

TEST_F(FolderBudgetTest, AFolderThatCannotBeReadIsLeftAlone) {
    // With a cap of one byte, any file the budget counted would have to go. The file beside the
    // missing folder must survive, and Added must not throw.
    FolderBudget budget(scratch.root() / "missing", 1, 24h);
    const fs::path elsewhere = Put("elsewhere", 1);
    budget.Added(scratch.root() / "missing" / "never-written");
    EXPECT_TRUE(fs::exists(elsewhere));
}

}  // namespace
