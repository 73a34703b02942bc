#include "foundation/AppHome.h"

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
    testsupport::TemporaryFolder folder_;
    std::string savedRoot_, savedResources_;
};
} // namespace

TEST_F(AppHomeTest, FoldersLiveUnderTheRootAndAreCreatedOnDemand) {
    const fs::path root = folder_.path() / "home";
    EXPECT_FALSE(fs::exists(root / "Documents"));
    EXPECT_EQ(AppHome::documentsPath(), (root / "Documents").string());
    EXPECT_EQ(AppHome::cachesPath(), (root / "Library" / "Caches").string());
    EXPECT_EQ(AppHome::libraryPath(), (root / "Library").string());
    EXPECT_TRUE(fs::is_directory(root / "Documents"));
    EXPECT_TRUE(fs::is_directory(root / "Library" / "Caches"));
    EXPECT_EQ(AppHome::documentsFile("MenuData.plist"), (root / "Documents" / "MenuData.plist").string());
}

TEST_F(AppHomeTest, ResourcesAreFoundByNameAndType) {
    fs::create_directories(folder_.path() / "res");
    std::ofstream(folder_.path() / "res" / "pubkey.bin") << "key";
    EXPECT_EQ(AppHome::resourcePath("pubkey", "bin"), (folder_.path() / "res" / "pubkey.bin").string());
    EXPECT_EQ(AppHome::resourcePath("config", "txt"), std::nullopt);
    EXPECT_EQ(AppHome::resourcePath("../res/pubkey", "bin"), std::nullopt); // stays inside the folder
    EXPECT_EQ(AppHome::resourcePath("", "bin"), std::nullopt);
}

TEST_F(AppHomeTest, CommandLineSetsTheFolders) {
    const std::string home = (folder_.path() / "cli").string();
    const std::string resources = (folder_.path() / "cli-res").string();
    const std::string resourcesArg = "--resources=" + resources;
    const char* argv[] = {"quorvel", "--home", home.c_str(), "--other", resourcesArg.c_str(), "--home"};
    AppHome::applyArguments(6, argv);
    EXPECT_EQ(AppHome::root(), home);
    EXPECT_EQ(AppHome::resourceRoot(), resources);
}

TEST(AppHome, TestProgramsGetTheSourceTreesResources) {
    const auto root = AppHome::resourceRoot();
    ASSERT_TRUE(root);
    EXPECT_TRUE(fs::is_directory(*root));
}
