/*
 * Checks where the home and resource folders resolve, that home folders are created on demand for
 * the owner only, and that resource lookups cannot leave their folder. AppHome keeps both roots as
 * static state, so the fixture saves them, points them into a temporary folder and restores them
 * after each test. The last test runs without the fixture because it looks at the resource root
 * the test program itself starts with.
 */
#include "foundation/AppHome.h"
#include "foundation/PropertyList.h"

#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using foundation::AppHome;

namespace {
// Points the home and resource folders at fresh ones for one test.
class AppHomeTest : public ::testing::Test {
protected:
    // The old roots must be read before they are replaced, or TearDown would have nothing to go
    // back to.
    void SetUp() override {
        savedRoot_ = AppHome::root();
        savedResources_ = AppHome::resourceRoot().value_or("");
        AppHome::setRoot((folder_.path() / "home").string());
        AppHome::setResourceRoot((folder_.path() / "res").string());
    }
    void TearDown() override {
        AppHome::setRoot(savedRoot_);
        AppHome::setResourceRoot(savedResources_);
    }
    // Destroyed with the fixture, after TearDown, so the roots no longer point into it when it
    // goes away.
    testsupport::TemporaryFolder folder_;
    std::string savedRoot_, savedResources_;
};
} // namespace

TEST_F(AppHomeTest, FoldersLiveUnderTheRootAndAreCreatedOnDemand) {
    const fs::path root = folder_.path() / "home";
    EXPECT_FALSE(fs::exists(root / "Documents"));
    // Asking for the path is what creates the folder: Documents is missing on the line before and
    // is a directory by the checks below.
    EXPECT_EQ(AppHome::documentsPath(), (root / "Documents").string());
    EXPECT_EQ(AppHome::cachesPath(), (root / "Library" / "Caches").string());
    EXPECT_EQ(AppHome::libraryPath(), (root / "Library").string());
    EXPECT_TRUE(fs::is_directory(root / "Documents"));
    EXPECT_TRUE(fs::is_directory(root / "Library" / "Caches"));
    EXPECT_EQ(AppHome::documentsFile("MenuData.plist"), (root / "Documents" / "MenuData.plist").string());
}

// Folders the home makes, and files written into them, keep to the user,
// like the settings file; folders that were there stay as they were.
TEST_F(AppHomeTest, FoldersAndFilesAreMadePrivate) {
    const fs::path root = folder_.path() / "home";
    // Masking with perms::all leaves only the read, write and execute bits, so a set-group or
    // sticky bit inherited from the temporary folder does not break the comparison.
    const auto modeOf = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    fs::create_directories(folder_.path() / "shared");
    // This is mode 744, chosen to differ from the 700 given to new folders, so any tightening of
    // an existing folder would show below.
    fs::permissions(folder_.path() / "shared", fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    AppHome::cachesPath();
    for (const fs::path& made : {root, root / "Library", root / "Library" / "Caches"})
        EXPECT_EQ(modeOf(made), fs::perms::owner_all) << made;
    // Neither a nor b exists yet, so the write has to create them too. Folders come out as 700 and
    // the file as 600.
    ASSERT_TRUE(foundation::writeFileAtomically((root / "Library" / "Caches" / "a" / "b" / "cache.data").string(),
                                                {1, 2, 3}));
    EXPECT_EQ(modeOf(root / "Library" / "Caches" / "a"), fs::perms::owner_all);
    EXPECT_EQ(modeOf(root / "Library" / "Caches" / "a" / "b" / "cache.data"),
              fs::perms::owner_read | fs::perms::owner_write);
    // Only the missing last part is created: inner gets 700 while its parent keeps 744.
    ASSERT_TRUE(AppHome::createPrivateFolder((folder_.path() / "shared" / "inner").string()));
    EXPECT_EQ(modeOf(folder_.path() / "shared"),
              fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(modeOf(folder_.path() / "shared" / "inner"), fs::perms::owner_all);
}

TEST_F(AppHomeTest, ResourcesAreFoundByNameAndType) {
    fs::create_directories(folder_.path() / "res");
    std::ofstream(folder_.path() / "res" / "pubkey.bin") << "key";
    EXPECT_EQ(AppHome::resourcePath("pubkey", "bin"), (folder_.path() / "res" / "pubkey.bin").string());
    EXPECT_EQ(AppHome::resourcePath("config", "txt"), std::nullopt);
    // The path would lead back to the pubkey.bin written above, so the empty result shows that the
    // name is refused, not that the file is missing.
    EXPECT_EQ(AppHome::resourcePath("../res/pubkey", "bin"), std::nullopt); // stays inside the folder
    EXPECT_EQ(AppHome::resourcePath("", "bin"), std::nullopt);
}

TEST_F(AppHomeTest, CommandLineSetsTheFolders) {
    const std::string home = (folder_.path() / "cli").string();
    const std::string resources = (folder_.path() / "cli-res").string();
    const std::string resourcesArg = "--resources=" + resources;
    // Covers a value in the next argument, a value after "=", and an option to be skipped. The
    // final --home has no value: it must neither read past the six entries nor disturb the home
    // set earlier.
    const char* argv[] = {"quorvel", "--home", home.c_str(), "--other", resourcesArg.c_str(), "--home"};
    AppHome::applyArguments(6, argv);
    EXPECT_EQ(AppHome::root(), home);
    EXPECT_EQ(AppHome::resourceRoot(), resources);
}

TEST(AppHome, TestProgramsGetTheSourceTreesResources) {
    const auto root = AppHome::resourceRoot();
    // ASSERT rather than EXPECT, because the optional is dereferenced next.
    ASSERT_TRUE(root);
    EXPECT_TRUE(fs::is_directory(*root));
}
