/*
 * Checks the byte helpers, Base64 and MD5 against fixed values and round trips. Malformed or
 * out-of-range input is expected to give an empty optional instead of a partial result.
 */
#include "foundation/Bytes.h"
#include "foundation/Base64.h"
#include "foundation/Md5.h"

#include <gtest/gtest.h>

using foundation::Bytes;

TEST(Bytes, LittleEndianReadsCheckBounds) {
    Bytes b;
    foundation::appendLe16(b, 0x0102);
    foundation::appendLe32(b, 0x03040506);
    foundation::appendLe64(b, 0x0708090A0B0C0D0EULL);
    // 2 + 4 + 8 bytes, which puts the three values at offsets 0, 2 and 6.
    EXPECT_EQ(b.size(), 14u);
    EXPECT_EQ(foundation::readLe16At(b, 0), 0x0102);
    EXPECT_EQ(foundation::readLe32At(b, 2), 0x03040506u);
    EXPECT_EQ(foundation::readLe64At(b, 6), 0x0708090A0B0C0D0EULL);
    // Four bytes from offset 11 would need index 14, but the last one is 13.
    EXPECT_EQ(foundation::readLe32At(b, 11), std::nullopt);
    // Adding 2 to SIZE_MAX wraps round to 1, so a bounds check written as offset + size <= length
    // would wrongly accept this read.
    EXPECT_EQ(foundation::readLe16At(b, SIZE_MAX), std::nullopt);
    EXPECT_EQ(foundation::fromHex(foundation::toHex(b)), b);
    // An odd number of digits is refused, as are characters that are not hex digits.
    EXPECT_EQ(foundation::fromHex("abc"), std::nullopt);
    EXPECT_EQ(foundation::fromHex("zz"), std::nullopt);
}

TEST(Base64, KnownVectorsAndRoundTrip) {
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, coded] : vectors) {
        EXPECT_EQ(foundation::base64Encode(foundation::bytesOf(plain)), coded);
        EXPECT_EQ(foundation::base64Decode(coded), foundation::bytesOf(plain));
    }
    // Holds each byte value once. As 256 = 85 * 3 + 1, the encoded text also ends in padding.
    Bytes all(256);
    for (int i = 0; i < 256; ++i)
        all[i] = static_cast<std::uint8_t>(i);
    EXPECT_EQ(foundation::base64Decode(foundation::base64Encode(all)), all);
    EXPECT_EQ(foundation::base64Decode("Zm9v\r\nYmFy"), foundation::bytesOf("foobar"));
}

TEST(Base64, RefusesMalformedText) {
    // In order: too little padding, a single digit that cannot fill a byte, data after the
    // padding, a character outside the alphabet, padding in the middle, and a lone digit.
    for (const char* bad : {"Zg=", "Z===", "Zg==Zg==", "Zm9v!", "Zm=v", "A"})
        EXPECT_EQ(foundation::base64Decode(bad), std::nullopt) << bad;
}

TEST(Md5, KnownDigests) {
    EXPECT_EQ(foundation::md5Hex(std::string_view("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(foundation::md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(foundation::md5Hex(foundation::bytesOf("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(foundation::md5(std::string_view("abc"))[0], 0x90);
}
