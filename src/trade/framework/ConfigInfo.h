#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Value.h"

// The configuration of the binary trade protocol: its constants, the device
// id, the trade server and port, and two in-memory lists of saved login
// records (ordinary and margin, newest first). The second trade login
// screen reads it and the share-transfer packages make sure it exists.
// Saved records are opaque values; nothing is written to disk for them (the
// file names only serve to delete an old file).
class ConfigInfo {
public:
    // The one instance, made (and filled) on first use.
    static ConfigInfo& getInstance();
    // Drops the instance; the next getInstance makes a new one.
    static void releaseInstance();

    // The values after creation (also the device id and the trade server as
    // they are now).
    void initPram();

    void saveRecord(foundation::Value record, bool isFinance);
    void storeRecord(bool isFinance) {}
    void readRecord() {}
    // Deletes the saved-record file of the list from Documents.
    void delstoreFile(bool isFinance);
    void clearNetCookie();
    std::optional<foundation::Value> getRecordByIndex(int index, bool isFinance) const;
    std::optional<foundation::Value> getDefaultRecord() const;
    int getRecordCount() const { return int(m_objSaveRecords.size()); }
    bool hadLoginRecord() const { return false; }
    std::int32_t getDefaultBranchCode() const { return 0; }
    std::optional<foundation::Value> getRecordByBranchName(const std::string&) const { return std::nullopt; }
    std::optional<foundation::Value> getRecordByBranchCode(std::int32_t, bool) const { return std::nullopt; }
    std::optional<foundation::Value> getRecordByBranchCode(std::int32_t, const std::string&, bool) const {
        return std::nullopt;
    }

    std::int32_t m_nServerVersion = 0;
    std::int16_t m_uServerPlatform = 0;
    std::int32_t m_nTerminateType = 0x1000000;
    std::int32_t m_nClientVersion = 0x1000002;
    std::int32_t m_nSerialID = 0;
    std::int16_t m_uTimeStamp = 0;
    // The check code the second login screen shows and compares.
    std::int32_t m_nRandCode = 0;
    std::uint32_t m_nSrcCode = 0;
    std::uint32_t m_nDesCode = 0;
    std::uint32_t m_nCoCode = 0;
    std::int32_t m_nBranchCode = 0;
    std::vector<std::uint8_t> m_byRandData;
    std::vector<std::uint8_t> m_flash_byPublicKeyN;
    std::vector<std::uint8_t> m_flash_byPublicKeyE;
    bool m_bFastOrder = false;
    // The last 20 characters of the device's global identifier.
    std::string m_strDeviceID;
    std::string m_strClientSoftVersion = "100 ";
    std::string m_strTradeServer;
    std::string m_strTradePort = "80";
    std::string m_strStockCompanyID;
    std::string m_strSTBID = "0123456789";
    std::string m_strUserID = "0123456789";
    std::string m_strStoreFileName = "TradeSave";
    std::string storeFinanceFileName = "FinanceTradeSave";
    std::vector<foundation::Value> m_objSaveRecords;
    std::vector<foundation::Value> financeSaveRecords;
    bool m_bHadLoginBefore = false;
    std::vector<std::uint8_t> m_strRandKey;

private:
    ConfigInfo() = default;
};
