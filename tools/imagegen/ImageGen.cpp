// Draws the pictures listed in a manifest into a folder, each at 1x as
// "<name>.png" and at 2x as "<name>@2x.png".
//
//   qv_imagegen <manifest> <output folder> [name...]

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Manifest.h"
#include "Styles.h"
#include "gfx/Context.h"
#include "gfx/Surface.h"

// Returns 2 for wrong usage, 1 when the manifest is unusable or a picture failed, and 0 otherwise.
// One failed picture does not stop the others.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <manifest> <output folder> [name...]\n", argv[0]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    const ManifestResult manifest = parseManifest(text.str());
    if (!manifest.error.empty()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], manifest.error.c_str());
        return 1;
    }
    const std::filesystem::path out(argv[2]);
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    // With no names after the folder the range is empty, and an empty set means that no filter
    // applies.
    const std::set<std::string> only(argv + 3, argv + argc);

    int failures = 0, written = 0;
    std::set<std::string> seen;
    for (const ManifestEntry& e : manifest.entries) {
        // Duplicates are caught before the name filter, so they count as failures even when that
        // picture was not asked for.
        if (!seen.insert(e.name).second) {
            std::fprintf(stderr, "line %d: %s listed twice\n", e.line, e.name.c_str());
            ++failures;
            continue;
        }
        if (!only.empty() && !only.count(e.name)) continue;
        // parseManifest lets through only names of five or more characters ending in ".png", so
        // cutting four leaves a stem: "star.png" gives "star".
        const std::string stem = e.name.substr(0, e.name.size() - 4);
        for (double scale : {1.0, 2.0}) {
            gfx::Surface surface(e.width, e.height, scale);
            std::string error;
            {
                // The inner block ends the context's life before the surface is written.
                gfx::Context ctx(surface);
                error = drawStyle(ctx, e);
            }
            if (error.empty()) {
                const std::string file = (out / (stem + (scale == 2 ? "@2x.png" : ".png"))).string();
                if (surface.writePng(file, &error)) ++written;
            }
            if (!error.empty()) {
                std::fprintf(stderr, "line %d (%s): %s\n", e.line, e.name.c_str(), error.c_str());
                ++failures;
                // Skips the 2x picture once 1x has failed, so an entry adds one failure here, not
                // two.
                break;
            }
        }
    }
    std::printf("%d files written, %d failures\n", written, failures);
    return failures ? 1 : 0;
}
