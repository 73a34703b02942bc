/*
 * Pins down the byte layout and the limits of the trade framework's buffers, then its stack, its
 * saved records and its file access. The writer and reader tests compare exact bytes and check
 * that a refused call leaves the position where it was. The last two tests both use the name
 * TradeSave in the documents folder: one expects no such file, the other writes it and has
 * ConfigInfo delete it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/AppHome.h"
#include "trade/framework/ConfigInfo.h"
#include "trade/framework/DataReader.h"
#include "trade/framework/DataWriter.h"
#include "trade/framework/FileReader.h"
#include "trade/framework/Stack.h"

using Bytes = std::vector<std::uint8_t>;

TEST(DataWriterTest, FixedSizeWriterFillsInPlace) {
    auto writer = DataWriter::initWithLen(8);
    EXPECT_TRUE(writer.writeInt(1));
    EXPECT_TRUE(writer.writeShort(-2));
    // Integers go out high byte first, and -2 as a short is FF FE. getData() gives all 8 bytes,
    // the untouched zeros included, while getLength() counts only the 6 written.
    EXPECT_EQ(writer.getData(), (Bytes{0, 0, 0, 1, 0xFF, 0xFE, 0, 0}));
    EXPECT_EQ(writer.getLength(), 6u);
    // An int needs 4 bytes and 2 are left; the length must stay 6 so that the skip below lands
    // exactly on the end.
    EXPECT_FALSE(writer.writeInt(5)) << "past the end: nothing written";
    EXPECT_EQ(writer.getLength(), 6u);
    EXPECT_TRUE(writer.skip(2));
    EXPECT_FALSE(writer.writeChar('x'));

    struct Case {
        const char* text;
        Bytes bytes;
    };
    // A field of 5 bytes pads "ABC" with two zeros, cuts "ABCDEFG" after E without a terminator,
    // and is all zeros for empty text.
    for (const Case& c : {Case{"ABC", {0x41, 0x42, 0x43, 0, 0}}, Case{"ABCDEFG", {0x41, 0x42, 0x43, 0x44, 0x45}},
                          Case{"", {0, 0, 0, 0, 0}}}) {
        auto field = DataWriter::initWithLen(5);
        EXPECT_TRUE(field.writeBytes(c.text, 5));
        EXPECT_EQ(field.getData(), c.bytes) << c.text;
        EXPECT_EQ(field.getLength(), 5u);
    }
    auto cut = DataWriter::initWithLen(4);
    // The field's width decides, not the text's: "AB" would fit in 4 bytes, but a field of 5 is
    // refused whole.
    EXPECT_FALSE(cut.writeBytes("AB", 5));
    EXPECT_EQ(cut.getLength(), 0u);
}

TEST(DataWriterTest, GrowingWriterAppends) {
    auto writer = DataWriter::initDataWriter();
    EXPECT_TRUE(writer.writeChar('Z'));
    EXPECT_TRUE(writer.writeBytes("AB", 4)) << "the field is padded, not read past the text";
    // The answer is false, yet a zero byte is appended: of the three zeros expected below, two pad
    // "AB" to 4 and the third comes from this skip.
    EXPECT_FALSE(writer.skip(1)) << "a growing writer answers false";
    const Bytes source{9, 8, 7};
    EXPECT_FALSE(writer.writeBytesForce(source, 4)) << "the source holds fewer";
    EXPECT_TRUE(writer.writeBytesForce(source, 2));
    EXPECT_EQ(writer.getData(), (Bytes{'Z', 'A', 'B', 0, 0, 0, 9, 8}));
    EXPECT_EQ(writer.getLength(), 8u);
}

TEST(DataReaderTest, ReadsBigEndianWithinTheBytes) {
    const Bytes bytes{0xFF, 0xFE, 0, 0, 1, 0, 0x80};
    DataReader reader(bytes);
    EXPECT_EQ(reader.readShort(), -2);
    EXPECT_EQ(reader.readInt(), 256);
    // The failed read must not consume the last byte: the offset stays 6 and readChar still gets
    // 0x80, which is -128 as a signed byte.
    EXPECT_EQ(reader.readShort(), std::nullopt) << "one byte left";
    EXPECT_EQ(reader.offsetPos(), 6u);
    EXPECT_EQ(reader.readChar(), std::int8_t(-128));
    EXPECT_EQ(reader.readChar(), std::nullopt);

    // Wide text is low byte first, unlike the integers: 41 00 is A. The zero unit ends the text,
    // so 6 bytes give "AB".
    const Bytes wide{0x41, 0, 0x42, 0, 0, 0};
    DataReader uni(wide);
    EXPECT_EQ(uni.readUniStrWithLen(6), "AB");
    EXPECT_EQ(DataReader::getUnicode(wide), 2u);
    // Without a terminator the count ends with the bytes: 4 bytes are 2 units.
    EXPECT_EQ(DataReader::getUnicode(Bytes{1, 0, 2, 0}), 2u);

    const Bytes texts{'h', 'i', 0, 'x', 0xD6, 0xD0, 0};
    DataReader mixed(texts);
    // The text stops at the zero, but all 4 bytes are consumed, 'x' too, so the GBK read starts at
    // D6.
    EXPECT_EQ(mixed.readStringByLen(4), "hi");
    EXPECT_EQ(mixed.readGBKStringWithLen(3), "中");
    EXPECT_EQ(mixed.readStringByLen(1), std::nullopt);
    std::array<std::uint8_t, 2> out{};
    // Starts at offset 5, leaving D0 and 00: a read of 3 fails and a read of 2 still succeeds.
    DataReader again(texts, 5);
    EXPECT_FALSE(again.read(out, 3));
    EXPECT_TRUE(again.read(out, 2));
    EXPECT_EQ(out[1], 0);
}

TEST(StackTest, PopTakesTheOldestPeekTheNewest) {
    Stack<std::string> stack;
    EXPECT_TRUE(stack.isEmpty());
    EXPECT_EQ(stack.pop(), nullptr);
    stack.push(std::make_shared<std::string>("a"));
    stack.push(std::make_shared<std::string>("b"));
    EXPECT_EQ(*stack.peek(), "b");
    EXPECT_EQ(*stack.pop(), "a");
    stack.clear();
    EXPECT_TRUE(stack.isEmpty());
}

TEST(ConfigInfoTest, SavedRecordsLiveInMemory) {
    // Drops any instance an earlier test left, so that the defaults below are those of a new one.
    ConfigInfo::releaseInstance();
    auto& config = ConfigInfo::getInstance();
    EXPECT_EQ(config.m_nTerminateType, 0x1000000);
    EXPECT_EQ(config.m_nClientVersion, 0x1000002);
    EXPECT_EQ(config.m_strClientSoftVersion, "100 ");
    EXPECT_EQ(config.m_strTradePort, "80");
    EXPECT_LE(config.m_strDeviceID.size(), 20u);
    EXPECT_FALSE(config.m_strTradeServer.empty());

    config.saveRecord(foundation::Value("first"), false);
    config.saveRecord(foundation::Value("second"), false);
    config.saveRecord(foundation::Value("margin"), true);
    // Index 0 is the record saved last. Margin records are a list of their own, so the third save
    // changes neither this answer nor the count of 2.
    EXPECT_EQ(config.getRecordByIndex(0, false), foundation::Value("second"));
    EXPECT_EQ(config.getDefaultRecord(), foundation::Value("second"));
    EXPECT_EQ(config.getRecordByIndex(-1, false), std::nullopt);
    EXPECT_EQ(config.getRecordByIndex(2, false), std::nullopt);
    EXPECT_EQ(config.getRecordByIndex(0, true), foundation::Value("margin"));
    EXPECT_EQ(config.getRecordCount(), 2);
    EXPECT_FALSE(std::filesystem::exists(foundation::AppHome::documentsFile("TradeSave")));

    config.m_nSerialID = 5;
    config.clearNetCookie();
    EXPECT_EQ(config.m_nSerialID, 0);
    ConfigInfo::releaseInstance();
}

TEST(FileReaderTest, FilesInDocuments) {
    EXPECT_TRUE(FileReader::writeApplicationData({1, 2, 3}, "TradeSave"));
    EXPECT_EQ(FileReader::applicationDataFromFile("TradeSave"), (Bytes{1, 2, 3}));
    ConfigInfo::getInstance().delstoreFile(false);
    EXPECT_EQ(FileReader::applicationDataFromFile("TradeSave"), std::nullopt);
    // A name that climbs out of the documents folder is refused for writing and for reading alike.
    EXPECT_FALSE(FileReader::writeApplicationData({1}, "../outside"));
    EXPECT_EQ(FileReader::applicationDataFromFile("../outside"), std::nullopt);
    EXPECT_TRUE(FileReader::writeApplicationData({1}, "old.bac"));
    EXPECT_EQ(FileReader::track(), (std::vector<std::string>{"old.bac"}));
    FileReader::deleteApplicationFile("old.bac");
    // Deleting a file that is not there must pass quietly.
    FileReader::deleteApplicationFile("never-there");
}
