/*
 * Checks the request envelope text in two forms: fully clear, and with part of the request
 * encrypted under the session key. The sealed cases build an envelope, cut it at its length and
 * data markers, decode and decrypt the data, then compare both halves with literal strings.
 * Encryption is thus checked by round trip, so no ciphertext is pinned here.
 */
#include "kit/ZELEnvelope.h"

#include "foundation/Base64.h"
#include "kit/ZELCoder.h"
#include "kit/ZELSessionKey.h"

#include <gtest/gtest.h>

namespace {

// Failures come back as readable marker strings, so a bad envelope shows up as a mismatch in the
// caller's comparison.
std::string openSealed(const std::string& base64) {
    auto bytes = foundation::base64Decode(base64);
    if (!bytes) return "<not base64>";
    auto plain = ZELDecryptWithSessionKey(*bytes);
    if (!plain) return "<does not open>";
    return std::string(plain->begin(), plain->end());
}

// Splits "...&TC_REQLENGTH=n&TC_REQDATA=..." into the clear head and the
// sealed text.
std::pair<std::string, std::string> splitSealed(const std::string& envelope) {
    const auto at = envelope.find("&TC_REQLENGTH=");
    const auto data = envelope.find("&TC_REQDATA=");
    // With either marker absent the whole envelope becomes the head, so the failed comparison
    // prints all of it.
    if (at == std::string::npos || data == std::string::npos) return {envelope, ""};
    // 12 is the length of "&TC_REQDATA=", so the payload starts right after the equals sign.
    return {envelope.substr(0, at), openSealed(envelope.substr(data + 12))};
}

} // namespace

TEST(ZELEnvelope, ClearFormMatchesTheProtocolExample) {
    ZELEnvelopeInput input;
    input.requestText = "tc_mfuncno=31000&tc_sfuncno=40&code=600000.2&date=0";
    input.packageId = 5;
    input.sessionToken = "tok";
    EXPECT_EQ(ZELBuildEnvelopeText(input),
              "tc_service=300&tc_isunicode=1&TC_ENCRYPT=0&TC_SESSION={tok}&tc_mfuncno=31000&tc_sfuncno=40&"
              "code=600000.2&date=0&tc_packageid=5&supportCompress=18");

    // An empty token must drop the TC_SESSION pair just as an unset one does, rather than send
    // empty braces.
    input.sessionToken = "";
    input.compressIsNotOn = true;
    EXPECT_EQ(ZELBuildEnvelopeText(input),
              "tc_service=300&tc_isunicode=1&TC_ENCRYPT=0&tc_mfuncno=31000&tc_sfuncno=40&"
              "code=600000.2&date=0&tc_packageid=5&supportCompress=0");
    input.sessionToken.reset();
    EXPECT_EQ(ZELBuildEnvelopeText(input)->find("TC_SESSION"), std::string::npos);
}

TEST(ZELEnvelope, SealedFormKeepsTcPairsInClearInTheirOrder) {
    ZELEnvelopeInput input;
    input.requestText = "tc_mfuncno=31000&tc_sfuncno=40&code=600000.2&date=0";
    input.packageId = 5;
    input.encrypt = true;
    input.sessionToken = "tok";
    const auto text = ZELBuildEnvelopeText(input);
    ASSERT_TRUE(text);
    // The length counts the plaintext, not the Base64: "code=600000.2&date=0&" is 21 characters
    // and "supportCompress=18" is 18, giving 39.
    EXPECT_NE(text->find("&TC_REQLENGTH=39&TC_REQDATA="), std::string::npos);
    const auto [head, sealed] = splitSealed(*text);
    EXPECT_EQ(head,
              "tc_service=300&tc_isunicode=1&TC_ENCRYPT=36&TC_SESSION={tok}&tc_mfuncno=31000&tc_sfuncno=40&"
              "tc_packageid=5");
    EXPECT_EQ(sealed, "code=600000.2&date=0&supportCompress=18");
}

TEST(ZELEnvelope, WhichPiecesTravelInClear) {
    struct Case {
        const char* request;
        const char* clear;  // after the service fields, before tc_packageid
        const char* sealed; // before supportCompress
    };
    const Case cases[] = {
        {"TC_MFUNCNO=500&TC_SFUNCNO=1&pwd=x", "&TC_MFUNCNO=500&TC_SFUNCNO=1", "pwd=x&"},
        {"TC_X=1&Tc_y=2&tC_z=3", "&TC_X=1&Tc_y=2&tC_z=3", ""},
        {"tc=1&tcx_a=1&t_c=2&tc_", "&tc_", "tc=1&tcx_a=1&t_c=2&"},
        {"a=1&&tc_b=2&&c=3&", "&tc_b=2", "a=1&c=3&"}, // empty pieces dropped
    };
    for (const auto& c : cases) {
        ZELEnvelopeInput input;
        input.requestText = c.request;
        input.packageId = 9;
        input.encrypt = true;
        // value() throws on an empty optional, which fails the test instead of reading a missing
        // envelope.
        const auto [head, sealed] = splitSealed(ZELBuildEnvelopeText(input).value());
        EXPECT_EQ(head,
                  std::string("tc_service=300&tc_isunicode=1&TC_ENCRYPT=36") + c.clear + "&tc_packageid=9")
            << c.request;
        EXPECT_EQ(sealed, std::string(c.sealed) + "supportCompress=18") << c.request;
    }
}

TEST(ZELEnvelope, NoTextNoEnvelope) {
    ZELEnvelopeInput input;
    input.packageId = 1;
    EXPECT_FALSE(ZELBuildEnvelopeText(input));
    EXPECT_EQ(ZELBuildEnvelope(input), nullptr);
    input.requestText = "a=1";
    auto message = ZELBuildEnvelope(input);
    // Must be an ASSERT, since the lines below dereference the pointer.
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->packageID, 1);
    EXPECT_FALSE(message->isError);
}
