/*
 * Reads the image manifest line by line and loads each picture it names, checking the 2x one by
 * name for scale and size and the 1x one by file. The manifest and the pictures are found under
 * one root folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gfx/Image.h"

using namespace gfx;

// Every picture of the manifest is in resources/images at its stated size, at
// 1x and 2x: a manifest edit without a rerun of the image generator shows
// here.
TEST(Resources, EveryManifestPictureExistsAtItsSize) {
    const char* source = std::getenv("QV_SOURCE_DIR");
    // Without QV_SOURCE_DIR, or with it empty, the root is four parents up from this source file:
    // gfx, platform, tests, then the root.
    const std::string root = source && *source ? std::string(source)
                                               : std::filesystem::path(__FILE__)
                                                     .parent_path()
                                                     .parent_path()
                                                     .parent_path()
                                                     .parent_path()
                                                     .string();
    std::ifstream in(root + "/resources/images.manifest");
    ASSERT_TRUE(in) << "no manifest under " << root;
    Image::setResourceDirectory(root + "/resources");
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        // Cutting at '#' leaves a comment line empty, so the field read below fails and skips it.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream fields(line);
        std::string name;
        double w = 0, h = 0;
        if (!(fields >> name >> w >> h)) continue;
        ++count;
        ImagePtr img = Image::named(name);
        ASSERT_TRUE(img) << name;
        EXPECT_EQ(img->scale(), 2) << name;
        EXPECT_EQ(img->size(), Size(w, h)) << name;
        const std::string stem = name.substr(0, name.size() - 4);
        EXPECT_TRUE(Image::fromFile(root + "/resources/images/" + stem + ".png")) << name << " at 1x";
    }
    // Skipped lines report nothing, so this floor fails a manifest that yields few or no entries.
    EXPECT_GT(count, 100);
    Image::setResourceDirectory({});
}
