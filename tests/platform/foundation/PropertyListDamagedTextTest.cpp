#include "foundation/PropertyList.h"
#include "foundation/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using foundation::Bytes;
using foundation::PlistFormat;
using foundation::Value;

namespace {

// A binary list {"kk": "vv"} with the two bytes of `target` replaced by a
// sequence that is not UTF-8.
Bytes damaged(const std::string& target) {
    auto bytes = foundation::propertyListToBytes(Value::dictionary({{"kk", "vv"}}), PlistFormat::Binary);
    EXPECT_TRUE(bytes);
    Bytes out = bytes.value_or(Bytes{});
    auto at = std::search(out.begin(), out.end(), target.begin(), target.end());
    EXPECT_NE(at, out.end());
    if (at != out.end()) {
        at[0] = 0xC3;
        at[1] = 0x28;
    }
    return out;
}

} // namespace

// Damaged texts (keys or values) keep the rest of the file readable, come out
// as UTF-8, and what is written back reads again in both formats.
TEST(PropertyListDamagedText, IllFormedTextsBecomeUtf8AndWriteBack) {
    for (const std::string target : {"kk", "vv"}) {
        SCOPED_TRACE(target);
        auto value = foundation::propertyListFromBytes(damaged(target));
        ASSERT_TRUE(value);
        ASSERT_TRUE(value->isDictionary());
        const Value::Dictionary entries = value->asDictionary().value_or(Value::Dictionary{});
        ASSERT_EQ(entries.size(), 1u);
        const auto& [key, text] = *entries.begin();
        ASSERT_TRUE(text.asString());
        EXPECT_TRUE(foundation::text::isValidUtf8(key));
        EXPECT_TRUE(foundation::text::isValidUtf8(*text.asString()));
        EXPECT_EQ(target == "kk" ? *text.asString() : key, target == "kk" ? "vv" : "kk");
        for (auto format : {PlistFormat::Binary, PlistFormat::Xml}) {
            auto written = foundation::propertyListToBytes(*value, format);
            ASSERT_TRUE(written);
            auto again = foundation::propertyListFromBytes(*written);
            ASSERT_TRUE(again);
            EXPECT_EQ(*again, *value);
        }
    }
}

// Regression: a damaged binary list whose key or string held a NUL made the
// plist library abort the whole process at start-up.
TEST(PropertyListDamagedText, TextHoldingNulIsRefusedNotFatal) {
    for (const std::string target : {"kk", "vv"}) {
        auto bytes = foundation::propertyListToBytes(Value::dictionary({{"kk", "vv"}}), PlistFormat::Binary);
        ASSERT_TRUE(bytes);
        auto at = std::search(bytes->begin(), bytes->end(), target.begin(), target.end());
        ASSERT_NE(at, bytes->end());
        at[1] = 0;
        EXPECT_FALSE(foundation::propertyListFromBytes(*bytes)) << target;
    }
}
