/*
 * Works out where the application's private data and its bundled resources live. Explicit roots
 * sit in one mutex-guarded object; the environment and the fallbacks are consulted afresh on each
 * call, so no result is cached. The folder getters build on one another, from root through
 * libraryPath to cachesPath, creating folders as they go. Resource lookups take the first match
 * from an ordered list of places, and the same list supplies the text for the message when none
 * matches. applyArguments must run before a lookup for its settings to count there.
 */
#include "foundation/AppHome.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

namespace foundation {

namespace fs = std::filesystem;

namespace {
struct Settings {
    std::mutex mutex;
    std::string root;
    std::string resourceRoot;
};

// Never destroyed: whatever writes a file while the process ends still finds
// its folder.
Settings& settings() {
    static auto* const s = new Settings;
    return *s;
}

// Works from the top down by recursion: for a/b/c with only a present, it makes b and then c. Each
// new folder gets 0700 itself, not just the last one.
bool makePrivateFolders(const fs::path& path) {
    std::error_code ec;
    // An empty path counts as done, which ends the recursion for a relative path such as
    // ".quorvel", whose parent is empty.
    if (path.empty() || fs::is_directory(path, ec)) return true;
    const fs::path parent = path.parent_path();
    // The root is its own parent; without this comparison the recursion would not end there.
    if (parent != path && !makePrivateFolders(parent)) return false;
    // Another thread or process may create the folder after the test above, so EEXIST counts as
    // success.
    return ::mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string ensureFolder(const fs::path& path) {
    // The result is dropped and the path returned regardless, so a caller notices a failure only
    // when it uses the folder.
    makePrivateFolders(path);
    return path.string();
}

bool isFolder(const fs::path& path) {
    std::error_code ignored;
    return fs::is_directory(path, ignored);
}

std::optional<fs::path> findResourcesUpwards(fs::path from) {
    std::error_code ignored;
    // Tries at most eight folders, the starting one included. From /a/b it looks for
    // /a/b/resources, /a/resources and /resources, then stops at the root.
    for (int depth = 0; depth < 8 && !from.empty(); ++depth) {
        if (isFolder(from / "resources")) return from / "resources";
        if (from == from.root_path()) break;
        from = from.parent_path();
    }
    return std::nullopt;
}

// A place the resource folder may be: the folder itself, or a folder whose
// "resources" subfolder is looked for in it and its parents.
struct Place {
    fs::path path;
    bool upwards = false;
};

// The order is the precedence, since resourceRoot stops at the first place that exists. Places are
// listed here without checking for them.
std::vector<Place> resourcePlaces() {
    std::vector<Place> places;
    if (const char* env = std::getenv("QV_RESOURCE_DIR"); env && *env) places.push_back({env});
    if (const char* source = std::getenv("QV_SOURCE_DIR"); source && *source)
        places.push_back({fs::path(source) / "resources"});
    std::error_code error;
    // On Linux this link names the running binary; if it cannot be read, both places derived from
    // it are left out.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        // Installed: <prefix>/bin/quorvel with <prefix>/share/quorvel/resources.
        places.push_back({(executable.parent_path().parent_path() / "share" / "quorvel" / "resources")});
        places.push_back({executable.parent_path(), true});
    }
#ifdef QV_CONFIGURED_RESOURCE_DIR
    // The source tree the build was configured from, for build folders
    // anywhere.
    places.push_back({QV_CONFIGURED_RESOURCE_DIR});
#endif
    const fs::path cwd = fs::current_path(error);
    if (!error) places.push_back({cwd, true});
    return places;
}
} // namespace

void AppHome::applyArguments(int argc, const char* const* argv) {
    // Takes i by reference because the two-argument form consumes the next argument, which the
    // loop must not read as an option. An option that comes last without a value gives nothing.
    auto valueOf = [&](int& i, std::string_view name) -> std::optional<std::string> {
        const std::string_view arg(argv[i]);
        if (arg == name) {
            if (i + 1 < argc) return std::string(argv[++i]);
            return std::nullopt;
        }
        // The length test comes first so that the index is in range, and the '=' keeps
        // "--homepage" from matching "--home".
        if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=')
            return std::string(arg.substr(name.size() + 1));
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr) continue;
        if (auto home = valueOf(i, "--home"))
            setRoot(*home);
        else if (auto resources = valueOf(i, "--resources"))
            setResourceRoot(*resources);
    }
}

void AppHome::setRoot(const std::string& path) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().root = path;
}

std::string AppHome::root() {
    std::string root;
    {
        // Copied out so that the lock is not held while folders are created.
        std::lock_guard<std::mutex> lock(settings().mutex);
        root = settings().root;
    }
    // Empty means not set, for the stored root and for both environment variables alike.
    if (root.empty()) {
        if (const char* env = std::getenv("QV_HOME"); env && *env)
            root = env;
        else if (const char* home = std::getenv("HOME"); home && *home)
            root = (fs::path(home) / ".quorvel").string();
        else
            root = ".quorvel";
    }
    return ensureFolder(root);
}

std::string AppHome::documentsPath() {
    return ensureFolder(fs::path(root()) / "Documents");
}

std::string AppHome::libraryPath() {
    return ensureFolder(fs::path(root()) / "Library");
}

std::string AppHome::cachesPath() {
    return ensureFolder(fs::path(libraryPath()) / "Caches");
}

std::string AppHome::documentsFile(const std::string& name) {
    return (fs::path(documentsPath()) / name).string();
}

std::string AppHome::cachesFile(const std::string& name) {
    return (fs::path(cachesPath()) / name).string();
}

bool AppHome::createPrivateFolder(const std::string& path) {
    return makePrivateFolders(fs::path(path));
}

void AppHome::setResourceRoot(const std::string& path) {
    std::lock_guard<std::mutex> lock(settings().mutex);
    settings().resourceRoot = path;
}

std::optional<std::string> AppHome::resourceRoot() {
    {
        // The lock covers only the stored setting and is released before the file system is
        // searched.
        std::lock_guard<std::mutex> lock(settings().mutex);
        if (!settings().resourceRoot.empty()) return settings().resourceRoot;
    }
    // The environment variable is taken as given, even when it names no
    // folder: a wrong setting shows as missing resources, not as others.
    if (const char* env = std::getenv("QV_RESOURCE_DIR"); env && *env) return std::string(env);
    for (const Place& place : resourcePlaces()) {
        if (place.upwards) {
            if (auto found = findResourcesUpwards(place.path)) return found->string();
        } else if (isFolder(place.path)) {
            return place.path.string();
        }
    }
    return std::nullopt;
}

std::vector<std::string> AppHome::resourceSearchPlaces() {
    std::vector<std::string> out;
    {
        std::lock_guard<std::mutex> lock(settings().mutex);
        if (!settings().resourceRoot.empty()) out.push_back(settings().resourceRoot + " (--resources)");
    }
    for (const Place& place : resourcePlaces())
        out.push_back(place.upwards ? (place.path / "resources").string() + " and above" : place.path.string());
    return out;
}

std::string AppHome::missingResourcesMessage() {
    std::string text = "no resource folder found (pictures, keys and demo data); looked in:";
    for (const auto& place : resourceSearchPlaces())
        text += "\n  " + place;
    text += "\nGive one with --resources DIR or QV_RESOURCE_DIR.";
    return text;
}

std::optional<std::string> AppHome::resourcePath(const std::string& name, const std::string& type) {
    // Any ".." refuses the name, even inside "a..b". A slash is allowed in the name but not in the
    // type, so "icons/star" with "png" gives icons/star.png under the resource folder.
    if (name.empty() || name.find("..") != std::string::npos || type.find('/') != std::string::npos)
        return std::nullopt;
    const auto folder = resourceRoot();
    if (!folder) return std::nullopt;
    const fs::path file = fs::path(*folder) / (type.empty() ? name : name + "." + type);
    std::error_code ignored;
    // A folder of that name does not count, nor does a file whose status cannot be read.
    if (!fs::is_regular_file(file, ignored)) return std::nullopt;
    return file.string();
}

} // namespace foundation
