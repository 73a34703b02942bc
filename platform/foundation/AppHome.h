#pragma once

#include <optional>
#include <string>
#include <vector>

namespace foundation {

// The application's home folder with its Documents, Library and Library/Caches
// folders, and the bundle's resources.
//
// The home root is, in order: what setRoot() set (the command line or a test
// fixture), the environment variable QV_HOME, else "$HOME/.quorvel" (or
// ".quorvel" in the working folder when HOME is unset). Folders are created
// when first asked for, private to the user (0700); files in them are written
// 0600 (writeFileAtomically).
//
// The resource folder is, in order: what setResourceRoot() set, the
// environment variable QV_RESOURCE_DIR, "<QV_SOURCE_DIR>/resources", the
// installed "<prefix>/share/quorvel/resources" beside "<prefix>/bin", the
// first "resources" folder found walking up from the executable's folder, the
// source tree's folder fixed when the build was configured, then walking up
// from the working folder. Resources are files named "<name>.<type>".
class AppHome {
public:
    // Takes "--home <path>" / "--home=<path>" and "--resources <path>" /
    // "--resources=<path>" from a command line; other arguments are left for
    // the caller.
    static void applyArguments(int argc, const char* const* argv);

    static void setRoot(const std::string& path);
    static std::string root();
    static std::string documentsPath();
    static std::string libraryPath();
    static std::string cachesPath();
    // A file in one of the folders.
    static std::string documentsFile(const std::string& name);
    static std::string cachesFile(const std::string& name);

    // Creates the folder and any missing parents readable by their owner only
    // (0700), as every folder of the home is made; folders that exist are left
    // as they are. False when it could not.
    static bool createPrivateFolder(const std::string& path);

    static void setResourceRoot(const std::string& path);
    static std::optional<std::string> resourceRoot();
    // The places looked in, in order, for a message when none is found.
    static std::vector<std::string> resourceSearchPlaces();
    // That message, naming the places (several lines, no trailing newline).
    static std::string missingResourcesMessage();
    // Path of "<name>.<type>" (or just name when type is empty) if the file
    // exists.
    static std::optional<std::string> resourcePath(const std::string& name, const std::string& type);
};

} // namespace foundation
