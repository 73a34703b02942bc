#include "foundation/PropertyList.h"
#include "foundation/KeyedArchiver.h"

#include "support/GuardedBytes.h"
#include "support/TestHome.h"
#include "support/UnopenableFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using foundation::Bytes;
using foundation::PlistFormat;
using foundation::Value;

namespace {
Value sample() {
    return Value::dictionary({
        {"text", "温馨提示"},
        {"empty", ""},
        {"int", 42},
        {"negative", -5},
        {"big", INT64_MAX},
        {"real", 0.1},
        {"flag", false},
        {"date", Value::date(1700000000)},
        {"list", Value::array({1, "two", Value::array({}), Value::dictionary({})})},
        {"data", Value::data(Bytes{0, 0xFF, 0x10})},
        {"nested", Value::dictionary({{"a", Value::dictionary({{"b", true}})}})},
    });
}
} // namespace

TEST(PropertyList, RoundTripsEveryTypeInBothFormats) {
    for (auto format : {PlistFormat::Xml, PlistFormat::Binary}) {
        const auto bytes = foundation::propertyListToBytes(sample(), format);
        ASSERT_TRUE(bytes);
        EXPECT_EQ(foundation::propertyListFromBytes(*bytes), sample())
            << (format == PlistFormat::Xml ? "xml" : "bin");
    }
    // Binary keeps fractions of a second; XML, like the format, whole seconds.
    const Value fraction = Value::array({Value::date(1700000000.25)});
    EXPECT_EQ(
        foundation::propertyListFromBytes(*foundation::propertyListToBytes(fraction, PlistFormat::Binary)),
        fraction);
}

TEST(PropertyList, RefusesNullAndGarbage) {
    EXPECT_EQ(foundation::propertyListToBytes(Value()), std::nullopt);
    EXPECT_EQ(foundation::propertyListToBytes(Value::array({1, Value()})), std::nullopt);
    EXPECT_EQ(foundation::propertyListToBytes(Value(std::string("a\0b", 3))), std::nullopt);
    const Bytes garbage[] = {{},
                             foundation::bytesOf("hello"),
                             foundation::bytesOf("bplist00"),
                             foundation::bytesOf("<plist><dict><key>a</key>"),
                             Bytes(40, 0xFF)};
    for (const auto& bytes : garbage)
        EXPECT_EQ(foundation::propertyListFromBytes(bytes), std::nullopt);
}

// Read from a copy that ends at a guard page: libplist reads where the
// sanitizers cannot see, so a read past the end must fault here.
static std::optional<Value> readGuarded(const Bytes& bytes) {
    const testsupport::GuardedBytes guarded(bytes);
    return foundation::propertyListFromBytes(guarded.data(), guarded.size());
}

TEST(PropertyList, TruncatedBinaryNeverReadsOutOfBounds) {
    const auto whole = foundation::propertyListToBytes(sample(), PlistFormat::Binary);
    ASSERT_TRUE(whole);
    EXPECT_EQ(readGuarded(*whole), sample());
    for (std::size_t cut = 0; cut < whole->size(); ++cut) {
        const Bytes part(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_EQ(readGuarded(part), std::nullopt) << cut;
    }
}

TEST(PropertyList, CorruptedBytesNeverCrash) {
    // Every byte of a binary and an XML list changed in turn, in a few ways:
    // whatever comes back, reading must not fault (the sanitizers and the
    // guard page watch).
    for (auto format : {PlistFormat::Binary, PlistFormat::Xml}) {
        const auto whole = foundation::propertyListToBytes(sample(), format);
        ASSERT_TRUE(whole);
        for (std::size_t at = 0; at < whole->size(); ++at) {
            for (std::uint8_t change : {0x00, 0xFF, 0x80, 0x01}) {
                Bytes bytes = *whole;
                bytes[at] = static_cast<std::uint8_t>(change == 0x01 ? bytes[at] ^ 0x01 : change);
                (void)readGuarded(bytes);
            }
        }
    }
}

TEST(PropertyList, BinaryListReferringToItselfIsRefused) {
    // An array whose only element is the array itself.
    Bytes cyclic = foundation::bytesOf("bplist00");
    cyclic.insert(cyclic.end(), {0xA1, 0x00}); // object 0 at offset 8: array of 1 -> object 0
    cyclic.push_back(0x08);                    // offset table at 10
    const Bytes trailer = {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1,
                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10};
    cyclic.insert(cyclic.end(), trailer.begin(), trailer.end());
    EXPECT_EQ(foundation::propertyListFromBytes(cyclic), std::nullopt);
}

TEST(PropertyList, FileWritesAreAtomic) {
    testsupport::TemporaryFolder folder;
    const std::string path = (folder.path() / "sub" / "urllist.plist").string();
    ASSERT_TRUE(foundation::writePropertyList(path, sample(), PlistFormat::Xml));
    EXPECT_EQ(foundation::readPropertyList(path), sample());

    // A failed write (nothing to write) leaves the old file whole.
    EXPECT_FALSE(foundation::writePropertyList(path, Value::array({Value()})));
    EXPECT_EQ(foundation::readPropertyList(path), sample());

    // A write into a place that cannot hold it fails and leaves no temporary file.
    std::filesystem::create_directories(folder.path() / "dir.plist");
    EXPECT_FALSE(foundation::writePropertyList((folder.path() / "dir.plist").string(), sample()));

    ASSERT_TRUE(foundation::writePropertyList(path, Value::array({"new"}), PlistFormat::Binary));
    EXPECT_EQ(foundation::readPropertyList(path), Value::array({"new"}));
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "sub")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(foundation::readPropertyList((folder.path() / "missing.plist").string()), std::nullopt);
}

TEST(KeyedArchiver, RoundTripsGraphsWithNullsAndDollarKeys) {
    const Value graph = Value::dictionary({
        {"stocks", Value::array({Value::dictionary({{"code", "000001"}, {"market", 2}}), Value()})},
        {"$null", true}, // a stored key that looks like our marker
        {"nothing", Value()},
    });
    const Bytes data = foundation::archivedDataWithRootObject(graph);
    ASSERT_FALSE(data.empty());
    EXPECT_EQ(foundation::unarchiveObjectWithData(data), graph);
    EXPECT_EQ(foundation::unarchiveObjectWithData(foundation::archivedDataWithRootObject(Value())), Value());
    EXPECT_EQ(foundation::unarchiveObjectWithData(foundation::archivedDataWithRootObject(Value("x"))),
              Value("x"));
}

TEST(KeyedArchiver, RefusesGarbageAndForeignArchives) {
    EXPECT_EQ(foundation::unarchiveObjectWithData({}), std::nullopt);
    EXPECT_EQ(foundation::unarchiveObjectWithData(foundation::bytesOf("not an archive")), std::nullopt);
    const auto foreign = foundation::propertyListToBytes(
        Value::dictionary({{"$archiver", "NSKeyedArchiver"}, {"$version", 100000}, {"$top", 1}}),
        PlistFormat::Binary);
    EXPECT_EQ(foundation::unarchiveObjectWithData(*foreign), std::nullopt);
    const auto unknownMarker = foundation::propertyListToBytes(
        Value::dictionary(
            {{"$archiver", "QVKeyedArchiver"}, {"$version", 1}, {"$root", Value::dictionary({{"$ref", 3}})}}),
        PlistFormat::Binary);
    EXPECT_EQ(foundation::unarchiveObjectWithData(*unknownMarker), std::nullopt);

    Bytes data = foundation::archivedDataWithRootObject(Value::array({"a", "b"}));
    data.resize(data.size() / 2);
    EXPECT_EQ(foundation::unarchiveObjectWithData(data), std::nullopt);
}

TEST(KeyedArchiver, FilesRoundTrip) {
    testsupport::TemporaryFolder folder;
    const std::string path = (folder.path() / "ktnews.data").string();
    ASSERT_TRUE(foundation::archiveRootObject(Value::array({1, 2}), path));
    EXPECT_EQ(foundation::unarchiveObjectWithFile(path), Value::array({1, 2}));
    EXPECT_EQ(foundation::unarchiveObjectWithFile(path + ".missing"), std::nullopt);
}

namespace {

// Files are read only up to their reader's cap, whole or not at all; the
// default cap refuses a sparse file far past any the client keeps.
TEST(PropertyList, FilesAreReadWithinTheirCap) {
    testsupport::TemporaryFolder folder;
    const std::string path = (folder.path() / "capped.data").string();
    ASSERT_TRUE(foundation::writeFileAtomically(path, Bytes(1000, 'x')));
    const struct {
        std::size_t cap;
        bool read;
    } cases[] = {{1000, true}, {1001, true}, {999, false}, {0, false}};
    for (const auto& c : cases) {
        const auto bytes = foundation::readFile(path, c.cap);
        EXPECT_EQ(bytes.has_value(), c.read) << c.cap;
        if (bytes) {
            EXPECT_EQ(bytes->size(), 1000u);
        }
    }
    std::filesystem::resize_file(path, foundation::kMaxStoredFileBytes + 1);
    EXPECT_EQ(foundation::readFile(path), std::nullopt);
    EXPECT_EQ(foundation::readPropertyList(path), std::nullopt);
    std::filesystem::resize_file(path, 0);
    EXPECT_EQ(foundation::readFile(path), Bytes{});
}

} // namespace

// A stored file that is there but cannot be opened is not a damaged one: its
// content is unknown, so nothing writes over it in this run; a missing file,
// a damaged one and one past its cap are written as before.
TEST(PropertyList, AFileThatCannotBeOpenedIsNotWrittenOver) {
    testsupport::TemporaryFolder folder;
    const Bytes kept = foundation::bytesOf("registration, watch list, accounts");
    const Bytes replacement = foundation::bytesOf("a fresh install");
    {
        SCOPED_TRACE("a folder in its place");
        const auto path = folder.path() / "urllist.plist";
        std::filesystem::create_directories(path / "inside");
        EXPECT_EQ(foundation::readFile(path.string()), std::nullopt);
        EXPECT_TRUE(foundation::isOutOfReach(path.string()));
        EXPECT_FALSE(foundation::writeFileAtomically(path.string(), replacement));
        EXPECT_TRUE(std::filesystem::is_directory(path / "inside"));
    }
    {
        SCOPED_TRACE("a pipe in its place");
        const auto path = folder.path() / "ktnews.data";
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        EXPECT_EQ(foundation::readFile(path.string()), std::nullopt); // without waiting for a writer
        EXPECT_FALSE(foundation::writeFileAtomically(path.string(), replacement));
        EXPECT_TRUE(std::filesystem::is_fifo(path));
    }
    {
        SCOPED_TRACE("missing, damaged, past its cap");
        const std::string path = (folder.path() / "MenuData.plist").string();
        EXPECT_EQ(foundation::readPropertyList(path), std::nullopt);
        EXPECT_FALSE(foundation::isOutOfReach(path));
        ASSERT_TRUE(foundation::writeFileAtomically(path, foundation::bytesOf("bplist00garbage")));
        EXPECT_EQ(foundation::readPropertyList(path), std::nullopt);
        EXPECT_FALSE(foundation::isOutOfReach(path));
        EXPECT_EQ(foundation::readFile(path, 4), std::nullopt);
        EXPECT_FALSE(foundation::isOutOfReach(path));
        EXPECT_TRUE(foundation::writeFileAtomically(path, replacement));
    }
    {
        SCOPED_TRACE("mode 000");
        const std::string path = (folder.path() / "quorvel.plist").string();
        ASSERT_TRUE(foundation::writeFileAtomically(path, kept));
        {
            testsupport::UnopenableFile unopenable(path);
            if (!unopenable.holds()) GTEST_SKIP() << "this process opens files of mode 000";
            // Not even read first (a list the run takes from elsewhere).
            EXPECT_TRUE(foundation::isOutOfReach(path));
            EXPECT_FALSE(foundation::writeFileAtomically(path, replacement));
            EXPECT_EQ(foundation::readFile(path), std::nullopt);
            EXPECT_TRUE(foundation::isOutOfReach(path));
            EXPECT_TRUE(foundation::isOutOfReach((folder.path() / "." / "quorvel.plist").string()));
            EXPECT_FALSE(foundation::writeFileAtomically(path, replacement));
            EXPECT_FALSE(foundation::writePropertyList(path, Value::array({"x"})));
        }
        EXPECT_EQ(foundation::readFile(path), kept) << "left as it was";
        // Read again, it is in reach: the next write goes through.
        EXPECT_FALSE(foundation::isOutOfReach(path));
        EXPECT_TRUE(foundation::writeFileAtomically(path, replacement));
    }
}

// A file renamed without replacing never lands on a name that is taken: both
// stay as they were, and the caller hears that the name is taken.
TEST(PropertyList, ARenameWithoutReplacingNeverWritesOverAFile) {
    testsupport::TemporaryFolder folder;
    const std::string from = (folder.path() / "a.data").string();
    const std::string to = (folder.path() / "a.data.aside").string();
    ASSERT_TRUE(foundation::writeFileAtomically(from, foundation::bytesOf("first")));
    ASSERT_TRUE(foundation::renameWithoutReplacing(from, to));
    EXPECT_FALSE(std::filesystem::exists(from));
    EXPECT_EQ(foundation::readFile(to), foundation::bytesOf("first"));

    ASSERT_TRUE(foundation::writeFileAtomically(from, foundation::bytesOf("second")));
    EXPECT_FALSE(foundation::renameWithoutReplacing(from, to));
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(foundation::readFile(from), foundation::bytesOf("second"));
    EXPECT_EQ(foundation::readFile(to), foundation::bytesOf("first"));
    EXPECT_FALSE(foundation::renameWithoutReplacing((folder.path() / "missing").string(), to));
}
