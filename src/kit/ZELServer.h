#pragma once

#include <memory>
#include <string>

// One listed server under test: its name and host:port, and what the probe
// found.
class ZELServer {
public:
    ZELServer(std::string host, std::string name)
        : serverHost(std::move(host)), serverName(std::move(name)) {}
    static std::shared_ptr<ZELServer> serverWithHost(std::string host, std::string name) {
        return std::make_shared<ZELServer>(std::move(host), std::move(name));
    }

    std::string serverHost;
    std::string serverName;
    bool reachable = false;
    bool needProxy = false;
};
