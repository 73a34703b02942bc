/*
 * Turns manifest text into entries, one line at a time, and stops at the first bad line. Entries
 * read before that line stay in the result, so callers must look at error first.
 */
#include "Manifest.h"

#include <cmath>
#include <sstream>

ManifestResult parseManifest(const std::string& text) {
    ManifestResult result;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Cuts from the first '#', even inside an argument, which is why colours are written
        // without one.
        if (auto hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream fields(line);
        ManifestEntry e;
        e.line = number;
        if (!(fields >> e.name)) continue; // blank
        std::string w, h;
        if (!(fields >> w >> h >> e.style)) {
            result.error = "line " + std::to_string(number) + ": expected name, width, height and style";
            return result;
        }
        // A size that is not a number becomes 0 and then fails the range check below.
        try {
            e.width = std::stod(w);
            e.height = std::stod(h);
        } catch (...) {
            e.width = e.height = 0;
        }
        // Written as a negated condition so that NaN is refused too.
        if (!(e.width > 0 && e.height > 0 && e.width <= 2000 && e.height <= 2000)) {
            result.error = "line " + std::to_string(number) + ": bad size " + w + " x " + h;
            return result;
        }
        if (e.name.find('/') != std::string::npos || e.name.size() < 5 ||
            e.name.compare(e.name.size() - 4, 4, ".png") != 0) {
            result.error = "line " + std::to_string(number) + ": name must be a plain \"*.png\" file name";
            return result;
        }
        for (std::string a; fields >> a;)
            e.args.push_back(a);
        result.entries.push_back(std::move(e));
    }
    return result;
}
