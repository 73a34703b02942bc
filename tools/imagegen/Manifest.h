#pragma once

#include <optional>
#include <string>
#include <vector>

// One picture of the manifest: its file name, size in points, style and the
// style's arguments.
struct ManifestEntry {
    std::string name;
    double width = 0;
    double height = 0;
    std::string style;
    std::vector<std::string> args;
    int line = 0;
};

struct ManifestResult {
    std::vector<ManifestEntry> entries;
    std::string error; // empty on success: "line N: ..."
};

// Reads "name width height style args..." lines; '#' starts a comment.
ManifestResult parseManifest(const std::string& text);
