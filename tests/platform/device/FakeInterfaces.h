/*
 * Writes one directory per network interface into a temporary folder, with its address, type and
 * state as small text files, so that code reading such a tree can be pointed at path().
 */
#pragma once

#include "support/TestHome.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace devicetest {

// A folder laid out like /sys/class/net, built interface by interface.
class FakeInterfaces {
public:
    // The defaults describe a wired interface that is up, so a caller names only what differs.
    struct Interface {
        std::string name;
        std::string address = "02:42:ac:11:00:02";
        int type = 1; // Ethernet
        std::string operstate = "up";
        bool wireless = false;
    };

    void add(const Interface& i) {
        const auto dir = folder_.path() / i.name;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "address") << i.address << "\n";
        std::ofstream(dir / "type") << i.type << "\n";
        std::ofstream(dir / "operstate") << i.operstate << "\n";
        if (i.wireless) std::filesystem::create_directories(dir / "wireless");
    }
    // Needs an earlier add() for that name, since opening a file doesn't create its directory. The
    // old state is replaced.
    void setOperstate(const std::string& name, const std::string& state) {
        std::ofstream(folder_.path() / name / "operstate") << state << "\n";
    }
    std::string path() const { return folder_.string(); }

private:
    testsupport::TemporaryFolder folder_;
};

} // namespace devicetest
