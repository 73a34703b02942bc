/*
 * Holds the protocol settings in one instance that getInstance builds and fills on first use and
 * releaseInstance drops. The login records live only in two vectors, picked by the isFinance flag
 * and newest first, so index 0 is also the default record. Storing and reading records are empty
 * steps in this class, which means a released instance takes its records with it.
 */
#include "trade/framework/ConfigInfo.h"

#include "device/DeviceInfo.h"
#include "foundation/Md5.h"
#include "shell/GlobalConfig.h"
#include "trade/framework/FileReader.h"

namespace {

std::unique_ptr<ConfigInfo>& instance() {
    static std::unique_ptr<ConfigInfo> config;
    return config;
}

std::string deviceIdTail() {
    auto address = device::DeviceInfo::current().hardwareAddress();
    if (!address || address->empty()) return {};
    // An MD5 in hex has 32 digits, so substr(12) keeps the last 20. Without a hardware address the
    // id stays empty.
    const std::string id = foundation::md5Hex(*address);
    return id.size() > 20 ? id.substr(id.size() - 20) : id;
}

} // namespace

ConfigInfo& ConfigInfo::getInstance() {
    auto& config = instance();
    if (!config) {
        config.reset(new ConfigInfo());
        config->initPram();
        config->readRecord();
    }
    return *config;
}

// References obtained from getInstance dangle after this, so callers must fetch the instance
// again.
void ConfigInfo::releaseInstance() {
    instance().reset();
}

// Assigns these two members only. The others get their starting values from the member
// initialisers, so calling this again does not reset them.
void ConfigInfo::initPram() {
    m_strDeviceID = deviceIdTail();
    m_strTradeServer = Settings().tradeServerAddress.value_or(kDefaultTradeServerAddress);
}

void ConfigInfo::saveRecord(foundation::Value record, bool isFinance) {
    auto& list = isFinance ? financeSaveRecords : m_objSaveRecords;
    list.insert(list.begin(), std::move(record));
    storeRecord(isFinance);
}

void ConfigInfo::delstoreFile(bool isFinance) {
    // Only the file goes; the records in memory stay.
    FileReader::deleteApplicationFile(isFinance ? storeFinanceFileName : m_strStoreFileName);
}

void ConfigInfo::clearNetCookie() {
    m_uTimeStamp = 0;
    m_nCoCode = 0;
    m_nSerialID = 0;
    m_nSrcCode = 0;
}

std::optional<foundation::Value> ConfigInfo::getRecordByIndex(int index, bool isFinance) const {
    const auto& list = isFinance ? financeSaveRecords : m_objSaveRecords;
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || std::size_t(index) >= list.size()) return std::nullopt;
    return list[std::size_t(index)];
}

std::optional<foundation::Value> ConfigInfo::getDefaultRecord() const {
    return getRecordByIndex(0, false);
}
