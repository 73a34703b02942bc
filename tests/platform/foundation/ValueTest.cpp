/*
 * Tests how a Value is built, read, converted, compared and printed, with no file involved. The
 * readers named as... return an optional that is empty on a wrong type, while those ending in
 * Value return a plain result and can take a fallback.
 */
#include "foundation/Value.h"

#include <gtest/gtest.h>

using foundation::Bytes;
using foundation::Value;

TEST(Value, BuildsNestedDictionariesAndReadsThemBack) {
    Value v = Value::dictionary({{"name", "平安银行"}, {"market", 1}, {"price", 10.5}, {"open", true}});
    // On a dictionary that is not const, [] adds a missing key, so the four entries above become
    // six.
    v["codes"] = Value::array({"000001", "399001"});
    v["raw"] = Value::data(Bytes{0, 1, 2});

    EXPECT_EQ(v["name"].asString(), "平安银行");
    EXPECT_EQ(v["market"].integerValue(), 1);
    EXPECT_DOUBLE_EQ(v["price"].realValue(), 10.5);
    EXPECT_TRUE(v["open"].boolValue());
    EXPECT_EQ(v["codes"].size(), 2u);
    EXPECT_EQ(v["codes"][1].stringValue(), "399001");
    EXPECT_EQ(v["raw"].asData(), (Bytes{0, 1, 2}));
    EXPECT_EQ(v.size(), 6u);
}

TEST(Value, MissingKeysAndWrongTypesGiveNothingWithoutChangingTheValue) {
    const Value v = Value::dictionary({{"text", "12"}, {"list", Value::array({1})}});
    EXPECT_TRUE(v["absent"].isNull());
    EXPECT_EQ(v["text"].asInteger(), std::nullopt); // texts are never parsed here
    EXPECT_EQ(v["list"].asString(), std::nullopt);
    // An index past the end gives a null Value, as a missing key does, so lookups can be chained
    // without checks.
    EXPECT_TRUE(v["list"][5].isNull());
    EXPECT_TRUE(v["text"]["deeper"].isNull());
    EXPECT_EQ(v["absent"].integerValue(7), 7);
    EXPECT_FALSE(v.contains("absent"));

    // Writing through [] into something that is no dictionary changes nothing.
    Value text("abc");
    text["key"] = 5;
    EXPECT_EQ(text, Value("abc"));
}

TEST(Value, NumbersConvertAmongThemselvesAndCompareByContent) {
    EXPECT_EQ(Value(3.9).asInteger(), 3);
    EXPECT_EQ(Value(true).asInteger(), 1);
    EXPECT_EQ(Value(std::int64_t{5}).asReal(), 5.0);
    // 1e30 is far above the largest 64-bit integer, about 9.2e18, so the result stops at that
    // limit.
    EXPECT_EQ(Value(1e30).asInteger(), INT64_MAX);
    EXPECT_NE(Value(1), Value(1.0)); // different types are different values
    EXPECT_NE(Value(1), Value(true));
    EXPECT_EQ(Value::date(100), Value::date(100));
    EXPECT_NE(Value::date(100), Value(100.0));
    const char* none = nullptr;
    // A null text pointer becomes a null Value and is not read as text.
    EXPECT_TRUE(Value(none).isNull());
}

TEST(Value, DescriptionLooksLikeThePlatforms) {
    EXPECT_EQ(Value().description(), "(null)");
    EXPECT_EQ(Value(12).description(), "12");
    EXPECT_EQ(Value(0.5).description(), "0.5");
    EXPECT_EQ(Value::array({1, "a"}).description(), "(1, a)");
}
