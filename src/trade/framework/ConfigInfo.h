#pragma once

#include <string>

// PLACEHOLDER until the trade framework is built: the trade configuration
// record, holding the trade server address setting.
class ConfigInfo {
public:
    std::string m_strTradeServer;
    // Fills the record from the settings.
    void initPram();
};
