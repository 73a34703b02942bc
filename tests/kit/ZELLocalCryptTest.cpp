/*
 * Checks the sealing of local texts and data under a key derived from the device, and the reading
 * of records sealed under the older terminal key. Both keys are made once and then kept for the
 * process, so a changed hardware address or setting takes effect only after
 * ZELResetLocalKeysForTesting. Without a hardware address the device key comes from a fallback
 * text, which a setting can replace. Opening with the wrong key gives no value. The fixture clears
 * overrides, settings and kept keys around each of its tests.
 */
#include "kit/ZELLocalCrypt.h"

#include "device/DeviceInfo.h"
#include "foundation/Base64.h"
#include "foundation/Bytes.h"
#include "foundation/Md5.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class ZELLocalCryptTest : public ::testing::Test {
protected:
    void SetUp() override {
        device::DeviceInfo::current().setOverrideHardwareAddress(std::string("00:1A:2B:3C:4D:5E"));
        foundation::UserDefaults::standard().removeObjectForKey("zel_utid");
        foundation::UserDefaults::standard().removeObjectForKey(ZELLocalFallbackKeySetting);
        // The keys are dropped so that the next use makes them from the address and settings
        // prepared above, not from what an earlier test left.
        ZELResetLocalKeysForTesting();
    }
    void TearDown() override {
        device::DeviceInfo::current().resetOverrides();
        foundation::UserDefaults::standard().removeObjectForKey("zel_utid");
        foundation::UserDefaults::standard().removeObjectForKey(ZELLocalFallbackKeySetting);
        // The kept keys outlive the fixture, so later tests in the same process would otherwise go
        // on using this test's device.
        ZELResetLocalKeysForTesting();
    }
    static std::string keyText(const _zel_key_& key) {
        // The length is passed explicitly because the key carries its own count; the text need not
        // end in a zero byte.
        return std::string(reinterpret_cast<const char*>(key.bytes), key.length);
    }
};

TEST_F(ZELLocalCryptTest, DeviceKeyIsTheDigestOfTheHardwareAddress) {
    _zel_key_ key;
    ZELDeviceKey(key);
    // The key is the digest's hexadecimal text, 32 characters, and not its 16 raw bytes.
    EXPECT_EQ(keyText(key), foundation::md5Hex(std::string_view("00:1A:2B:3C:4D:5E")));
    // Made once: a later change of the device does not change it.
    device::DeviceInfo::current().setOverrideHardwareAddress(std::string("11:11:11:11:11:11"));
    _zel_key_ again;
    ZELDeviceKey(again);
    EXPECT_EQ(keyText(again), keyText(key));
}

TEST_F(ZELLocalCryptTest, TextsAndBytesRoundTrip) {
    auto sealed = ZELEncryptLocalString("abc");
    ASSERT_TRUE(sealed);
    EXPECT_EQ(ZELDecryptLocalString(*sealed), "abc");
    // Texts beyond ASCII keep their characters.
    auto name = ZELEncryptLocalString("张三 13800138000");
    ASSERT_TRUE(name);
    EXPECT_EQ(ZELDecryptLocalString(*name), "张三 13800138000");

    // The leading zero byte and the value 250 show that data is handled by its length and not as
    // text.
    const std::vector<std::uint8_t> data = {0, 1, 2, 250};
    auto box = ZELEncryptLocalData(data);
    ASSERT_TRUE(box);
    EXPECT_EQ(ZELDecryptLocalData(*box), data);

    // Empty input gives no value in either direction, so callers can't store an empty text and
    // read it back.
    EXPECT_FALSE(ZELEncryptLocalString(""));
    EXPECT_FALSE(ZELDecryptLocalString(""));
    EXPECT_FALSE(ZELEncryptLocalData({}));
    EXPECT_FALSE(ZELDecryptLocalData({}));
    EXPECT_FALSE(ZELDecryptLocalString("not base64 !!"));
    EXPECT_FALSE(ZELDecryptLocalString("QUJD")); // decodes, but no seal
}

TEST_F(ZELLocalCryptTest, FallbackKeyAndDeviceKeyDoNotOpenEachOther) {
    device::DeviceInfo::current().setOverrideHardwareAddress(std::nullopt);
    // The reset must follow the change of address; without it the key made earlier would stay in
    // use.
    ZELResetLocalKeysForTesting();
    _zel_key_ key;
    ZELDeviceKey(key);
    EXPECT_EQ(keyText(key), ZELLocalFallbackKeyDefault);
    auto underFallback = ZELEncryptLocalString("abc");
    ASSERT_TRUE(underFallback);

    device::DeviceInfo::current().setOverrideHardwareAddress(std::string("00:1A:2B:3C:4D:5E"));
    ZELResetLocalKeysForTesting();
    EXPECT_FALSE(ZELDecryptLocalString(*underFallback));
    auto underDevice = ZELEncryptLocalString("abc");

    device::DeviceInfo::current().setOverrideHardwareAddress(std::nullopt);
    ZELResetLocalKeysForTesting();
    EXPECT_FALSE(ZELDecryptLocalString(*underDevice));
    // The fallback key made anew is the same as before, so what it sealed opens again.
    EXPECT_EQ(ZELDecryptLocalString(*underFallback), "abc");
}

TEST_F(ZELLocalCryptTest, FallbackKeyComesFromTheSetting) {
    device::DeviceInfo::current().setOverrideHardwareAddress(std::nullopt);
    foundation::UserDefaults::standard().setString(ZELLocalFallbackKeySetting, "another-fallback");
    ZELResetLocalKeysForTesting();
    _zel_key_ key;
    ZELDeviceKey(key);
    // The fallback text is used as the key as it stands, without the digest applied to a hardware
    // address.
    EXPECT_EQ(keyText(key), "another-fallback");
}

TEST_F(ZELLocalCryptTest, RecordsUnderTheTerminalKeyStillOpen) {
    foundation::UserDefaults::standard().setString("zel_utid", "T20130401000123");
    _zel_key_ terminal;
    ZELTerminalKey(terminal);
    EXPECT_EQ(keyText(terminal), "T20130401000123");
    // An account remembered by an earlier version, under the terminal key.
    const auto account = foundation::bytesOf("880012345678");
    // Sealed directly with the terminal key, because ZELEncryptLocalData would use the device key.
    const auto old = *ZELCoder::dataByEncryptData(account, terminal);
    // The ordinary call does not try the terminal key by itself; a reader of old records has to
    // call ZELDecryptWithTerminalKey.
    EXPECT_FALSE(ZELDecryptLocalData(old));
    EXPECT_EQ(ZELDecryptWithTerminalKey(old), account);

    // Made once: a terminal id stored later does not change it.
    foundation::UserDefaults::standard().setString("zel_utid", "other");
    _zel_key_ again;
    ZELTerminalKey(again);
    EXPECT_EQ(keyText(again), "T20130401000123");
}

TEST(ZELLocalKey, LongIdentifiersKeepTheirFirst64Bytes) {
    // The text has 71 characters, so the last seven, the b among them, are cut off and index 63
    // holds the last one kept.
    const _zel_key_ key = ZELLocalKeyFromText(std::string(70, 'a') + "b");
    EXPECT_EQ(key.length, 64u);
    EXPECT_EQ(key.bytes[63], 'a');
    EXPECT_EQ(ZELLocalKeyFromText("").length, 0u);
}

} // namespace
