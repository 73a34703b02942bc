/*
 * Checks the session key, the user key that goes with it, sealing under the session key, and the
 * session token. These are state of the whole process, so tests that need a fresh start reset it
 * first.
 */
#include "kit/ZELSessionKey.h"

#include "foundation/Base64.h"

#include <gtest/gtest.h>

TEST(ZELSessionKey, OneKeyPerProcessAndAStableUserKey) {
    ZELResetSessionForTesting();
    _zel_key_ a, b;
    ZELSessionKey(a);
    ZELSessionKey(b);
    EXPECT_EQ(a.length, 16u);
    EXPECT_EQ(std::string(a.bytes, a.bytes + 16), std::string(b.bytes, b.bytes + 16));

    auto userKey = ZELUserKey();
    ASSERT_TRUE(userKey) << "the bundle's pubkey.bin";
    EXPECT_FALSE(userKey->empty());
    // The user key is upper-case hex text. An empty string would pass this search too, hence the
    // check before it.
    EXPECT_EQ(userKey->find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // Asking again gives the same text until the session is reset.
    EXPECT_EQ(ZELUserKey(), userKey);

    ZELResetSessionForTesting(); // a new process: a new key, a new user key
    EXPECT_NE(ZELUserKey(), userKey);
}

TEST(ZELSessionKey, SealsRoundTripUnderTheSessionKey) {
    const std::string text = "code=600000.2&supportCompress=18";
    auto sealed = ZELEncryptWithSessionKey(text);
    ASSERT_TRUE(sealed);
    // Sealing gives Base64 text while opening takes raw bytes, so the text is decoded in between.
    auto bytes = foundation::base64Decode(*sealed);
    ASSERT_TRUE(bytes);
    auto plain = ZELDecryptWithSessionKey(*bytes);
    ASSERT_TRUE(plain);
    EXPECT_EQ(std::string(plain->begin(), plain->end()), text);
    // The same seal as the codec's under the same key, both ways.
    _zel_key_ key;
    ZELSessionKey(key);
    EXPECT_EQ(ZELCoder::dataByDecryptData(*bytes, key), plain);
    const std::vector<std::uint8_t> other(100, 'x');
    EXPECT_EQ(ZELDecryptWithSessionKey(ZELCoder::dataByEncryptData(other, key).value()), other);

    (*bytes)[bytes->size() - 1] ^= 1;
    // One flipped bit in the last byte makes opening fail instead of giving altered text; three
    // bytes are refused as well.
    EXPECT_FALSE(ZELDecryptWithSessionKey(*bytes));
    EXPECT_FALSE(ZELDecryptWithSessionKey({1, 2, 3}));
}

TEST(ZELSessionKey, TokenIsKeptAsGiven) {
    ZELResetSessionForTesting();
    EXPECT_FALSE(ZELCurrentSessionToken());
    ZELSetSessionToken("abc");
    EXPECT_EQ(ZELCurrentSessionToken(), "abc");
    // An empty token is still a token: it reads back as an empty string, unlike the missing value
    // after a reset.
    ZELSetSessionToken("");
    EXPECT_EQ(ZELCurrentSessionToken(), "");
}
