/*
 * Runs decodeEnvelope on request bodies built by hand and compares either the decoded fields or
 * the exact error text. The resolver replaces the key lookup: one known user key and one known
 * session lead to the same kKey, so a test can seal data itself and know whether it must open.
 * Clear, sealed and directly encrypted bodies come first, then the failing ones. The last test
 * takes the pair splitting alone.
 */
#include "firmsim/Envelope.h"

#include <gtest/gtest.h>

using namespace firmsim;

namespace {

const std::string kKey = "0123456789ABCDEF";

// Both lookups answer nothing for other input, which is how the {unknown} session ends without a
// key. The comparison is with tok and not {tok}, so the decoder has to strip the braces before it
// asks.
KeyResolver resolver() {
    KeyResolver keys;
    keys.fromUserKey = [](const std::string& hex) -> std::optional<std::string> {
        if (hex == "CAFE") return kKey;
        return std::nullopt;
    };
    keys.fromSession = [](const std::string& token) -> std::optional<std::string> {
        if (token == "tok") return kKey;
        return std::nullopt;
    };
    return keys;
}

// TC_REQLENGTH counts the plain bytes before sealing and Base64: the 51 characters of the sealed
// part used below give 51, however long TC_REQDATA becomes.
Bytes encrypted(const std::string& clearPart, const std::string& sealedPart) {
    const std::string data = codec::base64(codec::seal(codec::bytesOf(sealedPart), kKey));
    return codec::bytesOf(clearPart + "&TC_REQLENGTH=" + std::to_string(sealedPart.size()) +
                          "&TC_REQDATA=" + data);
}

} // namespace

TEST(EnvelopeReader, ClearEnvelope) {
    const auto r =
        decodeEnvelope(codec::bytesOf("tc_service=300&tc_isunicode=1&TC_ENCRYPT=0&TC_SESSION={tok}&"
                                      "tc_mfuncno=31000&tc_sfuncno=40&code=600000.2&date=0&"
                                      "tc_packageid=5&supportCompress=18"),
                       resolver());
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& e = r.envelope;
    EXPECT_FALSE(e.encrypted);
    EXPECT_EQ(e.mfunc, "31000");
    EXPECT_EQ(e.sfunc, "40");
    EXPECT_EQ(e.packageId, 5);
    EXPECT_TRUE(e.compressAllowed);
    EXPECT_EQ(e.session, "tok");
    // The key is resolved for a clear envelope too, although nothing in it had to be opened.
    EXPECT_EQ(e.sessionKey, kKey);
    EXPECT_EQ(e.value("code"), "600000.2");
}

TEST(EnvelopeReader, EncryptedEnvelopeOpensWithTheSessionKey) {
    // Upper-case function names and the menu request's own package-id pair
    // ahead of the envelope's: the last one is the envelope's.
    const auto r = decodeEnvelope(encrypted("tc_service=300&tc_isunicode=1&TC_ENCRYPT=36&TC_SESSION={tok}&"
                                            "TC_MFUNCNO=100&TC_SFUNCNO=2&tc_packageid=2&tc_packageid=9",
                                            "cont_id=1&cont_version=2&curver=2&supportCompress=0"),
                                  resolver());
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.envelope.encrypted);
    EXPECT_EQ(r.envelope.mfunc, "100");
    EXPECT_EQ(r.envelope.sfunc, "2");
    EXPECT_EQ(r.envelope.packageId, 9);
    // supportCompress travels inside the sealed part here, so this holds only if the flag is taken
    // from the opened pairs; 18 above allowed compression, 0 refuses it.
    EXPECT_FALSE(r.envelope.compressAllowed);
    EXPECT_EQ(r.envelope.value("cont_version"), "2");
    // Only the four sealed pairs count as opened; the clear ones stay apart.
    EXPECT_EQ(r.envelope.opened.size(), 4u);
}

// There is no TC_SESSION, so the key can only come through userKey=CAFE. TC_ENCRYPT stays 0 and no
// length is sent: DIRECTENC is opened on its own, and its pairs are then found by value() like the
// others.
TEST(EnvelopeReader, DirectEncryptedDeviceTextIsOpenedFromTheUserKey) {
    const std::string direct =
        codec::base64(codec::seal(codec::bytesOf("utid=U1&imei=&soft_name=400"), kKey));
    const auto r = decodeEnvelope(codec::bytesOf("tc_service=300&TC_ENCRYPT=0&TC_MFUNCNO=100&TC_SFUNCNO=1&"
                                                 "userKey=CAFE&DIRECTENC=" +
                                                 direct + "&tc_packageid=1"),
                                  resolver());
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.envelope.sessionKey, kKey);
    EXPECT_EQ(r.envelope.value("utid"), "U1");
    EXPECT_EQ(r.envelope.value("soft_name"), "400");
}

TEST(EnvelopeReader, BadEnvelopesGiveReasonsAndKeepThePackageId) {
    const std::string head = "TC_ENCRYPT=36&TC_SESSION={tok}&tc_mfuncno=1&tc_sfuncno=2&tc_packageid=4";
    const std::string sealed = codec::base64(codec::seal(codec::bytesOf("a=1"), kKey));
    // Valid Base64 sealed under another key, so this case gets past the Base64 check and fails at
    // the opening.
    const std::string wrongKey = codec::base64(codec::seal(codec::bytesOf("a=1"), "other"));
    struct Case {
        std::string body;
        std::string error;
    };
    // Each body is broken in one way, so the expected text shows which check caught it. The sealed
    // a=1 is 3 bytes long, and a stated length of 4 must fail even though the data opens.
    const Case cases[] = {
        {"", "empty envelope"},
        {std::string("a=\x01", 3), "envelope is not printable ASCII"},
        {head, "encrypted envelope without TC_REQDATA or TC_REQLENGTH"},
        {head + "&TC_REQLENGTH=3&TC_REQDATA=%%%", "TC_REQDATA is not Base64"},
        {head + "&TC_REQLENGTH=3&TC_REQDATA=" + wrongKey, "TC_REQDATA does not open under the session key"},
        {head + "&TC_REQLENGTH=4&TC_REQDATA=" + sealed, "TC_REQLENGTH does not match the opened data"},
        {"TC_ENCRYPT=36&TC_SESSION={unknown}&tc_packageid=4&TC_REQLENGTH=3&TC_REQDATA=" + sealed,
         "encrypted envelope but no session key is known"},
    };
    for (const auto& c : cases) {
        const auto r = decodeEnvelope(codec::bytesOf(c.body), resolver());
        EXPECT_EQ(r.error, c.error) << c.body;
        // The bodies that start with T are those that carry tc_packageid=4; the id must be filled
        // in even when decoding fails.
        if (!c.body.empty() && c.body[0] == 'T') {
            EXPECT_EQ(r.envelope.packageId, 4) << c.body;
        }
    }
}

TEST(EnvelopeReader, PairsSplitAtTheFirstEquals) {
    // The empty piece between the two ampersands is dropped, c without an equals sign gets an
    // empty value, and =z still counts as a pair with an empty name, which makes four.
    const auto p = parsePairs("a=1&&b=x=y&c&=z");
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(p[1], (std::pair<std::string, std::string>{"b", "x=y"}));
    EXPECT_EQ(p[2], (std::pair<std::string, std::string>{"c", ""}));
    // Names are looked up without regard to case.
    EXPECT_EQ(findPair(p, "B"), "x=y");
}
