// quorvel: the client. Options:
//   --home DIR          Documents, Caches and the settings store live there
//   --resources DIR     the bundle's resources (images, pubkey.bin, ...)
//   --server HOST:PORT  a server to use (repeatable): these, in this order, and
//                       not the list stored by an earlier run nor the built-in
//                       one
//   --pubkey FILE       the server's public-key file (default: the bundled one);
//                       a file that is no key stops the client (status 66)
//   --map-host URL      the map web services' host for this run (http://HOST:PORT)
//   --screen 320x480|320x568
//   --script FILE       drive the app from a script (see ScriptRunner.h); with a
//                       window, through the window's mouse
//   --headless          no desktop window
//   --no-push-token     the device refuses the app a push-notification token
#include "AppServices.h"
#include "ScriptRunner.h"

#include "device/PushService.h"
#include "foundation/AppHome.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELCoder.h"
#include "kit/ZELServerList.h"
#include "kit/ZELSessionKey.h"
#include "locator/LBSRequest.h"
#include "shell/KTWindow.h"
#include "shell/QuorvelAppDelegate.h"
#include "shell/QuorvelServices.h"
#include "ui/Application.h"
#include "ui/KeyboardNotifications.h"
#include "ui/Screen.h"

#if QV_HAVE_WINDOW
#include "uihost/SdlHost.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Options {
    std::vector<std::string> servers;
    std::optional<std::string> pubkey;
    std::optional<std::string> mapHost;
    std::optional<std::string> script;
    bool tallScreen = false;
    bool headless = false;
    bool refusePushToken = false;
};

int usage(const std::string& problem) {
    std::fprintf(stderr,
                 "quorvel: %s\n"
                 "usage: quorvel [--home DIR] [--resources DIR] [--server HOST:PORT]... [--pubkey FILE]\n"
                 "               [--map-host URL]\n"
                 "               [--screen 320x480|320x568] [--script FILE] [--headless]\n"
                 "               [--no-push-token]\n",
                 problem.c_str());
    return 64;
}

std::optional<int> parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        auto takeValue = [&](const std::string& name) -> bool {
            if (arg.rfind(name + "=", 0) == 0) {
                value = arg.substr(name.size() + 1);
                return true;
            }
            if (arg != name) return false;
            if (i + 1 >= argc) return false;
            value = argv[++i];
            return true;
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--no-push-token") {
            options.refusePushToken = true;
        } else if (takeValue("--home") || takeValue("--resources")) {
            // Taken by AppHome.
        } else if (takeValue("--server")) {
            auto colon = value.rfind(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == value.size())
                return usage("--server takes HOST:PORT, not \"" + value + "\"");
            options.servers.push_back(value);
        } else if (takeValue("--pubkey")) {
            options.pubkey = value;
        } else if (takeValue("--map-host")) {
            if (value.rfind("http://", 0) != 0 && value.rfind("https://", 0) != 0)
                return usage("--map-host takes an http:// or https:// address, not \"" + value + "\"");
            while (!value.empty() && value.back() == '/')
                value.pop_back();
            options.mapHost = value;
        } else if (takeValue("--script")) {
            options.script = value;
        } else if (takeValue("--screen")) {
            if (value == "320x480")
                options.tallScreen = false;
            else if (value == "320x568")
                options.tallScreen = true;
            else
                return usage("--screen takes 320x480 or 320x568");
        } else {
            return usage("unknown or incomplete option \"" + arg + "\"");
        }
    }
    return std::nullopt;
}

// Resources with another public-key file: a folder under the home that links
// the bundled resources the client uses and holds the given key as
// pubkey.bin. The file is read with the cap the client reads its key with,
// and refused unless it makes a user key; what is kept is the bytes checked.
bool useOwnPublicKey(const std::string& keyFile) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_regular_file(keyFile, ec)) {
        std::fprintf(stderr, "quorvel: cannot read the public-key file %s\n", keyFile.c_str());
        return false;
    }
    const auto key = foundation::readFile(keyFile, ZELMaxPublicKeyFileBytes);
    _zel_key_ probe;
    probe.length = 16;
    std::fill_n(probe.bytes, probe.length, std::uint8_t('A'));
    if (!key || !ZELCoder::hexDataWithRsaEncryptKey(probe, *key)) {
        std::fprintf(stderr, "quorvel: 无法识别的用户密钥: %s\n", keyFile.c_str());
        return false;
    }
    fs::path overlay = fs::path(foundation::AppHome::libraryPath()) / "KeyResources";
    fs::remove_all(overlay, ec);
    foundation::AppHome::createPrivateFolder(overlay.string());
    if (auto bundled = foundation::AppHome::resourceRoot()) {
        for (const auto& entry : fs::directory_iterator(*bundled, ec)) {
            // The client has no use for the test server's files (its private
            // key among them): only its own resources are linked.
            const std::string name = entry.path().filename().string();
            if (name == "pubkey.bin" || name == "firmsim" || name.ends_with(".pem")) continue;
            fs::create_symlink(fs::absolute(entry.path()), overlay / entry.path().filename(), ec);
        }
    }
    if (!foundation::writeFileAtomically((overlay / "pubkey.bin").string(), *key)) {
        std::fprintf(stderr, "quorvel: cannot keep the public-key file %s under %s\n", keyFile.c_str(),
                     overlay.c_str());
        return false;
    }
    foundation::AppHome::setResourceRoot(overlay.string());
    return true;
}

// A resource folder with our pictures in it: without them every screen
// draws white on white.
bool haveResources() {
    const auto root = foundation::AppHome::resourceRoot();
    std::error_code ec;
    return root && std::filesystem::is_directory(std::filesystem::path(*root) / "images", ec);
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    const auto launched = std::chrono::steady_clock::now();
    Options options;
    if (auto status = parse(argc, argv, options)) return *status;
    foundation::AppHome::applyArguments(argc, argv);
    if (!haveResources()) {
        std::fprintf(stderr, "quorvel: %s\n", foundation::AppHome::missingResourcesMessage().c_str());
        return 72;
    }
    std::fprintf(stderr, "quorvel: resources from %s\n", foundation::AppHome::resourceRoot()->c_str());
    if (options.pubkey && !useOwnPublicKey(*options.pubkey)) return 66;
    if (!options.servers.empty()) {
        std::string list;
        for (std::size_t i = 0; i < options.servers.size(); ++i) {
            if (i) list += ",";
            list += "站点" + std::to_string(i + 1) + ":" + options.servers[i];
        }
        ZELSetServerListForRun(list);
    }
    ui::Screen::mainScreen().useTallScreen(options.tallScreen);
    // A page that makes room for the keyboard has it under it, in the window
    // and headless alike, so a script's shots show what a customer sees.
    ui::Keyboard::shared().setDrawsKeyboard(true);
    if (options.mapHost) LBSRequest::setWebHostForRun(options.mapHost);
    if (options.refusePushToken)
        device::PushService::shared().setRegistrationFailure("remote notifications are not allowed for this app");

    auto& loop = foundation::RunLoop::main();
    int exitStatus = 0;
    bool exiting = false;
    InstallAppServices();
    auto& services = QuorvelServices::shared();
    services.exitProcess = [&](int status) {
        exitStatus = status;
        exiting = true;
        loop.stop();
    };
    // The time to the tab bar and the memory then, for the record.
    auto makeTabBar = services.makeTabBarController;
    services.makeTabBarController = [&, makeTabBar] {
        auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - launched).count();
        std::fprintf(stderr, "quorvel: tab bar after %.3f s, resident %ld kB\n", elapsed,
                     residentKilobytes());
        return makeTabBar ? makeTabBar() : nullptr;
    };

    QuorvelAppDelegate delegate;
    auto& app = ui::Application::sharedApplication();
    app.setDelegate(&delegate);
    // The start-up screens fill the screen; the status bar comes with the
    // registration screen or the tab bar.
    app.setStatusBarHidden(true);
    app.launch(nullptr);
    if (exiting) return exitStatus;

#if QV_HAVE_WINDOW
    std::unique_ptr<ui::SdlHost> host;
    if (!options.headless && delegate.ktWindow()) {
        host = std::make_unique<ui::SdlHost>(*delegate.ktWindow());
        std::string error;
        if (!host->open(&error)) {
            std::fprintf(stderr, "quorvel: no window (%s); running headless\n", error.c_str());
            host.reset();
        }
    }
#endif

    std::unique_ptr<ScriptRunner> script;
    if (options.script) {
        std::vector<std::string> lines;
        std::string error;
        if (!ScriptRunner::readFile(*options.script, lines, error)) {
            std::fprintf(stderr, "quorvel: %s\n", error.c_str());
            return 66;
        }
        script =
            std::make_unique<ScriptRunner>(std::move(lines), [&](int status, const std::string& message) {
                if (status != 0) std::fprintf(stderr, "quorvel: script stopped at %s\n", message.c_str());
                std::fprintf(stderr, "quorvel: script ended, resident %ld kB\n", residentKilobytes());
                exitStatus = status;
                exiting = true;
                loop.stop();
            });
#if QV_HAVE_WINDOW
        if (host) {
            // The script's finger is the mouse of the window, and its shots
            // are what the window shows.
            script->setHost({[&host](ScriptRunner::FingerAction action, gfx::Point p) {
                                 host->sendMouse(action == ScriptRunner::FingerAction::Down ? ui::MouseAction::Press
                                                 : action == ScriptRunner::FingerAction::Move
                                                     ? ui::MouseAction::Move
                                                     : ui::MouseAction::Release,
                                                 p);
                             },
                             [&host](const std::string& path, std::string* error) {
                                 return host->writeScreenshot(path, error);
                             },
                             [&host] { host->paint(); }});
        }
#endif
        script->start();
    }

    if (!exiting) loop.run();
#if QV_HAVE_WINDOW
    if (host) host->close();
#endif
    foundation::UserDefaults::standard().synchronize();
    std::fflush(stderr);
    // Screens, timers and the network are shared for the whole process: end
    // without tearing them down one by one.
    std::_Exit(exitStatus);
}
