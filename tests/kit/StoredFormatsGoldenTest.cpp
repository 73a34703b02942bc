// Stored bytes, fixed: the local seal and the server list file as earlier
// builds wrote them. Round trips cannot see a change made to the writer and
// the reader together; these fail on it, because files written before the
// change would no longer open. The device key is the digest of a fixed
// hardware address, as on a customer's phone.
#include "kit/ZELLocalCrypt.h"
#include "kit/ZELServerList.h"

#include "device/DeviceInfo.h"
#include "foundation/AppHome.h"
#include "foundation/Bytes.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes hex(std::string_view text) {
    return foundation::fromHex(text).value();
}

class StoredFormatsGolden : public ::testing::Test {
protected:
    void SetUp() override {
        device::DeviceInfo::current().setOverrideHardwareAddress(std::string("00:1A:2B:3C:4D:5E"));
        foundation::UserDefaults::standard().removeObjectForKey(ZELLocalFallbackKeySetting);
        foundation::UserDefaults::standard().removeObjectForKey("zel_utid");
        ZELResetLocalKeysForTesting();
        std::filesystem::remove(listFile());
    }
    void TearDown() override {
        device::DeviceInfo::current().resetOverrides();
        foundation::UserDefaults::standard().removeObjectForKey("zel_utid");
        ZELResetLocalKeysForTesting();
        std::filesystem::remove(listFile());
    }
    static std::string listFile() { return foundation::AppHome::documentsFile("urllist.plist"); }
};

// The seal: plain length (u32 LE), CRC-32 of the plain bytes (u32 LE), then
// Blowfish-CBC with a zero vector over the plain bytes; texts as Base64.
TEST_F(StoredFormatsGolden, LocalSealUnderTheDeviceKey) {
    const std::string phone = "13800138000"; // as the log-on answer stores ZELPhoneNum
    const std::string sealed = "CwAAADGtLHgXE0Qd/T6RZaaOt38dfJBJ";
    EXPECT_EQ(ZELEncryptLocalString(phone), sealed);
    EXPECT_EQ(ZELDecryptLocalString(sealed), phone);
}

TEST_F(StoredFormatsGolden, LocalSealUnderTheFallbackKey) {
    device::DeviceInfo::current().setOverrideHardwareAddress(std::nullopt);
    ZELResetLocalKeysForTesting();
    const Bytes plain = {'z', 'h', 'a', 'n', 'g'};
    const Bytes sealed = hex("050000005ac36fea2f79c7d97b8e953b");
    EXPECT_EQ(ZELEncryptLocalData(plain), sealed);
    EXPECT_EQ(ZELDecryptLocalData(sealed), plain);
}

TEST_F(StoredFormatsGolden, RecordsOfEarlierVersionsUnderTheTerminalKey) {
    foundation::UserDefaults::standard().setString("zel_utid", "U20130601093015");
    EXPECT_EQ(ZELDecryptWithTerminalKey(hex("09000000af88a98d3d821d72379a1952cca89a7a747aa8da")),
              (Bytes{'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i'}));
}

// urllist.plist: the list's text, sealed under the device key, nothing else.
TEST_F(StoredFormatsGolden, ServerListFile) {
    const std::string text = "上海电信:10.0.0.1:8002,北京联通:10.0.0.2:9000";
    const Bytes file =
        hex("350000006b2b4640d5c167a704f7d48f4b24dc1f0479a4b173379e372e238305e0699559f06413a100196f40233f002d"
            "3750712d115c032cc619975d7eab7d66");
    ASSERT_TRUE(ZELSaveServerListFile(text));
    std::ifstream in(listFile(), std::ios::binary);
    const Bytes written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(foundation::toHex(written), foundation::toHex(file));

    std::filesystem::remove(listFile());
    std::ofstream(listFile(), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    auto dic = ZELLoadServerListFile();
    ASSERT_TRUE(dic);
    EXPECT_EQ(dic->serverList,
              (std::vector<ZELServerPair>{{"上海电信", "10.0.0.1:8002"}, {"北京联通", "10.0.0.2:9000"}}));
}

} // namespace
