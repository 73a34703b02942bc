#include "trade/framework/ConfigInfo.h"

#include "shell/GlobalConfig.h"

void ConfigInfo::initPram() {
    m_strTradeServer = Settings().tradeServerAddress.value_or(kDefaultTradeServerAddress);
}
