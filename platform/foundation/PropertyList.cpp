/*
 * Converts property lists between bytes, libplist's node trees and Value trees, and reads and
 * replaces files on disk. Reading goes from a descriptor checked to be a regular file, through a
 * size cap and a look at the bytes, to libplist, and the resulting nodes are copied into a Value.
 * Writing builds the whole byte form first and only then swaps a finished temporary file into
 * place. Both directions share a mutex-guarded set of files that could not be opened or read:
 * readFile maintains it, and writeFileAtomically consults it before touching anything. A second
 * guarded record lets tests make chosen writes fail.
 */
#include "foundation/PropertyList.h"

#include "foundation/AppHome.h"

#include "foundation/Date.h"
#include "foundation/Log.h"
#include "foundation/Text.h"

#include <plist/plist.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

namespace {

// Trees deeper than this are refused rather than recursed into.
constexpr int kMaxDepth = 256;

// Frees a node together with everything below it, so a PlistPtr may own only a root or a container
// not yet attached to a parent.
struct PlistFree {
    void operator()(plist_t node) const {
        if (node) plist_free(node);
    }
};
using PlistPtr = std::unique_ptr<void, PlistFree>;

// A damaged file may hold texts that are not UTF-8: their ill-formed bytes
// become U+FFFD, so that the rest of the file still reads and the value can
// be written back and read again.
std::string utf8Text(std::string_view text) {
    return text::isValidUtf8(text) ? std::string(text) : text::sanitizeUtf8(text);
}

// Copies a node and its children into a Value, leaving the tree with its owner. One child that
// cannot be converted fails the whole tree, so a caller never gets a list with silent gaps.
std::optional<Value> toValue(plist_t node, int depth) {
    // The root is depth 0, so 257 nested levels pass and the next one is refused.
    if (node == nullptr || depth > kMaxDepth) return std::nullopt;
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t flag = 0;
        plist_get_bool_val(node, &flag);
        return Value(flag != 0);
    }
    case PLIST_UINT: {
        uint64_t number = 0;
        plist_get_uint_val(node, &number);
        // Stored as 64 bits; negative numbers come back in two's complement.
        return Value(static_cast<std::int64_t>(number));
    }
    case PLIST_REAL: {
        double number = 0;
        plist_get_real_val(node, &number);
        return Value(number);
    }
    case PLIST_STRING:
    case PLIST_KEY: {
        uint64_t length = 0;
        const char* text = plist_get_string_ptr(node, &length);
        return Value(utf8Text(text ? std::string_view(text, length) : std::string_view()));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char* data = plist_get_data_ptr(node, &length);
        // Null stands for empty data here; the pointer arithmetic below needs a real address.
        if (data == nullptr) return Value(Bytes{});
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
        return Value(Bytes(bytes, bytes + length));
    }
    case PLIST_DATE: {
        int32_t sec = 0;
        int32_t usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // libplist counts from 2001 and Value from 1970, hence the added constant. With sec 10 and
        // usec 250000 the sum is 10.25 plus that offset.
        return Value::date(static_cast<double>(sec) + usec / 1e6 + kTimeIntervalSince1970OfReferenceDate);
    }
    // A UID turns into a plain integer, and toPlist has no way back: written again, it is an
    // integer node.
    case PLIST_UID: {
        uint64_t number = 0;
        plist_get_uid_val(node, &number);
        return Value(static_cast<std::int64_t>(number));
    }
    case PLIST_ARRAY: {
        Value::Array items;
        const uint32_t count = plist_array_get_size(node);
        items.reserve(count);
        for (uint32_t k = 0; k < count; ++k) {
            auto item = toValue(plist_array_get_item(node, k), depth + 1);
            if (!item) return std::nullopt;
            items.push_back(std::move(*item));
        }
        return Value(std::move(items));
    }
    case PLIST_DICT: {
        Value::Dictionary entries;
        plist_dict_iter iter = nullptr;
        plist_dict_new_iter(node, &iter);
        if (iter == nullptr) return Value(std::move(entries));
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            plist_dict_next_item(node, iter, &key, &item);
            // Either one missing marks the end of the dictionary. The key is a copy that belongs
            // to this loop and must be freed on each path, while the item stays part of the tree.
            if (key == nullptr || item == nullptr) {
                std::free(key);
                break;
            }
            std::string name = utf8Text(key);
            std::free(key);
            auto value = toValue(item, depth + 1);
            if (!value) {
                // The iterator is a separate allocation that the tree does not own, so this early
                // exit has to free it just as the normal one does.
                std::free(iter);
                return std::nullopt;
            }
            // Two damaged keys can become the same text once repaired; the later one then replaces
            // the earlier.
            entries[std::move(name)] = std::move(*value);
        }
        std::free(iter);
        return Value(std::move(entries));
    }
    default:
        return std::nullopt;
    }
}

// Builds a new tree that the caller must free, or returns null when the value or anything inside
// it has no property-list form. It mirrors toValue and keeps the same depth limit.
plist_t toPlist(const Value& value, int depth) {
    if (depth > kMaxDepth) return nullptr;
    switch (value.type()) {
    case Value::Type::Null:
        return nullptr; // no property-list form
    case Value::Type::String: {
        const std::string& text = *value.stringPtr();
        if (text.find('\0') != std::string::npos) return nullptr; // would be cut short
        return plist_new_string(text.c_str());
    }
    case Value::Type::Integer:
        return plist_new_uint(static_cast<uint64_t>(*value.asInteger()));
    case Value::Type::Real:
        return plist_new_real(*value.asReal());
    case Value::Type::Bool:
        return plist_new_bool(*value.asBool() ? 1 : 0);
    case Value::Type::Date: {
        const double since2001 = *value.asDate() - kTimeIntervalSince1970OfReferenceDate;
        // The range is checked before the casts, since converting a double that does not fit an
        // int32_t is undefined. Leaving out the maximum itself keeps room for the carry below: the
        // largest whole second is 2147483646, and adding one still fits.
        if (!std::isfinite(since2001) || since2001 < std::numeric_limits<int32_t>::min() ||
            since2001 >= std::numeric_limits<int32_t>::max())
            return nullptr;
        // Rounding down rather than towards zero keeps the microseconds from being negative for
        // dates before 2001: -0.25 becomes whole -1 and usec 750000, which toValue adds up to
        // -0.25 again.
        double whole = std::floor(since2001);
        auto usec = static_cast<int32_t>(std::llround((since2001 - whole) * 1e6));
        // Rounding can reach a full second: 5.9999999 gives whole 5 and usec 1000000, which is
        // carried over to 6 and 0.
        if (usec >= 1000000) {
            whole += 1;
            usec -= 1000000;
        }
        return plist_new_date(static_cast<int32_t>(whole), usec);
    }
    case Value::Type::Data: {
        const Bytes& bytes = *value.dataPtr();
        return plist_new_data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    case Value::Type::Array: {
        PlistPtr array(plist_new_array());
        for (const auto& item : *value.arrayPtr()) {
            plist_t node = toPlist(item, depth + 1);
            // Returning here lets the PlistPtr free the unfinished array along with the items
            // already attached to it.
            if (node == nullptr) return nullptr;
            // Appending hands the node to the array, so it must not be freed separately
            // afterwards. The dictionary case below works the same way.
            plist_array_append_item(array.get(), node);
        }
        return array.release();
    }
    case Value::Type::Dictionary: {
        PlistPtr dict(plist_new_dict());
        for (const auto& [key, item] : *value.dictionaryPtr()) {
            if (key.find('\0') != std::string::npos) return nullptr;
            plist_t node = toPlist(item, depth + 1);
            if (node == nullptr) return nullptr;
            plist_dict_set_item(dict.get(), key.c_str(), node);
        }
        return dict.release();
    }
    }
    return nullptr;
}

// Only a cheap look at the start: any text that begins with '<' passes, and the parser decides
// whether it really is a list.
bool looksLikePropertyList(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), "bplist00", 8) == 0) return true;
    // XML: optional byte-order mark and blanks, then '<'.
    std::size_t i = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return i < bytes.size() && bytes[i] == '<';
}

} // namespace

namespace {

std::uint64_t bigEndian(const std::uint8_t* p, std::size_t n) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i)
        v = v << 8 | p[i];
    return v;
}

// libplist aborts the process (an assertion) when it hands out a key or a
// string that holds a NUL character, and the writer never makes one, so a
// binary list whose text objects hold a NUL is damaged: it is refused before
// the library sees it.
bool holdsTextWithNul(std::span<const std::uint8_t> b) {
    const std::size_t size = b.size();
    // 40 bytes is the 8-byte header plus the 32-byte trailer. Shorter or non-binary input gives
    // false, which means only that nothing was found here, not that the list is well formed.
    if (size < 40 || std::memcmp(b.data(), "bplist", 6) != 0) return false;
    const std::uint8_t* trailer = b.data() + size - 32;
    const std::size_t offsetSize = trailer[6];
    const std::uint64_t count = bigEndian(trailer + 8, 8);
    const std::uint64_t table = bigEndian(trailer + 24, 8);
    // Offsets wider than 8 bytes would not fit the 64-bit result of bigEndian, and the table has
    // to start inside the data for the subtraction below not to wrap.
    if (offsetSize < 1 || offsetSize > 8 || table >= size) return false;
    // The count comes from the data and may be huge. The second condition limits the loop to
    // entries that fit between the table and the end, which also keeps i * offsetSize from
    // overflowing.
    for (std::uint64_t i = 0; i < count && i <= (size - table) / offsetSize; ++i) {
        const std::uint64_t at = table + i * offsetSize;
        if (at + offsetSize > size) break;
        std::uint64_t p = bigEndian(b.data() + at, offsetSize);
        if (p >= size) continue;
        // The high four bits give the object's kind, 5 for ASCII text and 6 for UTF-16, and the
        // low four bits its length in characters. 0x53 is thus an ASCII text of 3 characters.
        const int kind = b[p] >> 4;
        if (kind != 5 && kind != 6) continue;
        std::uint64_t length = b[p] & 15;
        ++p;
        // A length of 15 means that an integer object with the real length follows. For the bytes
        // 5F 10 14, the 10 announces one length byte, 14 gives 20 characters, and p moves on by 2
        // to the text.
        if (length == 15) {
            if (p >= size || (b[p] >> 4) != 1) continue;
            const std::size_t n = std::size_t(1) << (b[p] & 3);
            if (p + 1 + n > size) continue;
            length = bigEndian(b.data() + p + 1, n);
            p += 1 + n;
        }
        const std::uint64_t unit = kind == 6 ? 2 : 1;
        // The bound is tested for each character, so a length that runs past the end scans only
        // the bytes that exist.
        for (std::uint64_t k = 0; k < length && p + (k + 1) * unit <= size; ++k) {
            // In UTF-16 both bytes must be zero: 'A' is stored as 00 41 and must not count as a
            // NUL.
            if (b[p + k * unit] == 0 && (unit == 1 || b[p + k * unit + 1] == 0)) return true;
        }
    }
    return false;
}

} // namespace

std::optional<Value> propertyListFromBytes(const Bytes& bytes) {
    return propertyListFromBytes(bytes.data(), bytes.size());
}

std::optional<Value> propertyListFromBytes(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // libplist takes the length as 32 bits, so larger input is refused rather than cut by the cast
    // below.
    if (bytes.empty() || bytes.size() > std::numeric_limits<uint32_t>::max() || !looksLikePropertyList(bytes))
        return std::nullopt;
    if (holdsTextWithNul(bytes)) return std::nullopt;
    plist_t root = nullptr;
    plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()),
                      &root);
    // Owns the tree until the return. That is long enough, because toValue copies what it needs
    // out of the nodes.
    PlistPtr owner(root);
    if (root == nullptr) return std::nullopt;
    return toValue(root, 0);
}

std::optional<Bytes> propertyListToBytes(const Value& value, PlistFormat format) {
    PlistPtr root(toPlist(value, 0));
    if (!root) return std::nullopt;
    char* out = nullptr;
    uint32_t length = 0;
    if (format == PlistFormat::Binary) {
        plist_to_bin(root.get(), &out, &length);
    } else {
        plist_to_xml(root.get(), &out, &length);
    }
    if (out == nullptr) return std::nullopt;
    // The bytes are copied because the buffer belongs to libplist and must go back through the
    // free function that matches its format.
    Bytes bytes(reinterpret_cast<const std::uint8_t*>(out),
                reinterpret_cast<const std::uint8_t*>(out) + length);
    if (format == PlistFormat::Binary)
        plist_to_bin_free(out);
    else
        plist_to_xml_free(out);
    return bytes;
}

std::optional<Value> readPropertyList(const std::string& path, std::size_t maxBytes) {
    auto bytes = readFile(path, maxBytes);
    if (!bytes) return std::nullopt;
    return propertyListFromBytes(*bytes);
}

bool writePropertyList(const std::string& path, const Value& value, PlistFormat format) {
    // The value is converted before the disk is touched, so one that cannot be stored leaves the
    // existing file alone.
    auto bytes = propertyListToBytes(value, format);
    if (!bytes) return false;
    return writeFileAtomically(path, *bytes);
}

namespace {

// The files readFile found but could not open or read, by their absolute
// path.
struct OutOfReach {
    std::mutex mutex;
    std::set<std::string> paths;
};

OutOfReach& outOfReach() {
    // Deliberately never destroyed, so a file call made late while the process exits still finds a
    // working mutex and set.
    static auto* const files = new OutOfReach;
    return *files;
}

// Gives different spellings of a path one key: "a/./b" and "a/c/../b" both end as the absolute
// form of "a/b". The file need not exist, and symbolic links are not resolved, so a link and its
// target have separate keys.
std::string reachKey(const std::string& path) {
    std::error_code ignored;
    const auto absolute = std::filesystem::absolute(path, ignored);
    return (absolute.empty() ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

void setOutOfReach(const std::string& path, bool out) {
    auto& files = outOfReach();
    std::lock_guard<std::mutex> lock(files.mutex);
    if (out) {
        // insert reports whether the path is new, so repeated failures warn once until a later
        // read clears the entry. The mutex is held while logging, so the logger must not call
        // readFile or isOutOfReach.
        if (files.paths.insert(reachKey(path)).second)
            logWarn(std::filesystem::path(path).filename().string() +
                    ": the file cannot be opened; it is left as it is and this run goes on without it");
    } else if (!files.paths.empty()) {
        files.paths.erase(reachKey(path));
    }
}

// A file opened for reading as a regular file (fd, and its size in info),
// or not (fd -1): missing, or there but out of reach.
struct OpenedFile {
    int fd = -1;
    bool missing = false;
    struct stat info {};
};

// Not blocking, so that a pipe in the file's place cannot hold the reader;
// it is then refused as no regular file.
OpenedFile openRegularFile(const std::string& path) {
    OpenedFile file;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        // Only ENOENT counts as missing. Any other error, such as a refused permission, leaves
        // missing false, which callers take as out of reach.
        file.missing = errno == ENOENT;
        return file;
    }
    // The open descriptor is examined rather than the path, so the check and the later reads
    // concern the same file even if the name is replaced meanwhile. A folder can be opened for
    // reading and is turned away here.
    if (::fstat(fd, &file.info) != 0 || !S_ISREG(file.info.st_mode)) {
        ::close(fd);
        return file;
    }
    file.fd = fd;
    return file;
}

// Whether a file is there that cannot be opened as one now.
bool cannotOpenNow(const std::string& path) {
    const OpenedFile file = openRegularFile(path);
    if (file.fd >= 0) ::close(file.fd);
    return file.fd < 0 && !file.missing;
}

} // namespace

bool isOutOfReach(const std::string& path) {
    {
        // The record is needed besides a fresh attempt, because a file whose read failed may still
        // open without trouble. The lock ends with this block, before the disk is touched.
        auto& files = outOfReach();
        std::lock_guard<std::mutex> lock(files.mutex);
        if (!files.paths.empty() && files.paths.count(reachKey(path)) != 0) return true;
    }
    return cannotOpenNow(path);
}

std::optional<Bytes> readFile(const std::string& path, std::size_t maxBytes) {
    const OpenedFile file = openRegularFile(path);
    if (file.fd < 0) {
        // Missing is missing; any other failure leaves a file out of reach.
        setOutOfReach(path, !file.missing);
        return std::nullopt;
    }
    const int fd = file.fd;
    const struct stat& info = file.info;
    // Too large is not out of reach: the file opened normally, so any earlier mark is cleared.
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        ::close(fd);
        setOutOfReach(path, false);
        return std::nullopt;
    }
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            setOutOfReach(path, true);
            return std::nullopt;
        }
        if (n == 0) break;
        // bytes never exceeds maxBytes, so the subtraction cannot wrap. With a cap of 100 and 90
        // bytes held, a read of 20 is more than the 10 left and is refused before it is stored.
        if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) {
            // Grew past the cap while it was read.
            ::close(fd);
            setOutOfReach(path, false);
            return std::nullopt;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    setOutOfReach(path, false);
    return bytes;
}

bool renameWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    // Only these two errors say that the call or its flag is unsupported. Others, EEXIST among
    // them, are the real answer and go back to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system that cannot rename so: a second link, which fails on a
    // name that is taken, and the first one let go.
    if (::link(from.c_str(), to.c_str()) != 0) return false;
    if (::unlink(from.c_str()) == 0) return true;
    // The first name could not be removed, so the second is taken away again to restore the
    // starting state. errno is saved because that unlink may overwrite it.
    const int failed = errno;
    ::unlink(to.c_str());
    errno = failed;
    return false;
}

namespace {

struct WriteFaults {
    std::mutex mutex;
    std::string path; // as reachKey gives it; empty: none
    std::size_t nth = 0;
    std::size_t writes = 0;
    int error = ENOSPC;
};

WriteFaults& writeFaults() {
    static auto* const faults = new WriteFaults;
    return *faults;
}

// The error this write of the file meets because a test said so; 0: none.
int faultForTesting(const std::string& path) {
    auto& faults = writeFaults();
    std::lock_guard<std::mutex> lock(faults.mutex);
    if (faults.path.empty() || faults.path != reachKey(path)) return 0;
    // Counts only writes of the chosen file. With nth 3 the first two return 0, and the third and
    // all later ones return the error.
    return ++faults.writes >= faults.nth ? faults.error : 0;
}

} // namespace

void failFileWritesForTesting(const std::string& path, std::size_t nth, int error) {
    auto& faults = writeFaults();
    std::lock_guard<std::mutex> lock(faults.mutex);
    faults.path = nth == 0 ? std::string() : reachKey(path);
    faults.nth = nth;
    faults.writes = 0;
    faults.error = error;
}

bool writeFileAtomically(const std::string& path, const Bytes& bytes) {
    namespace fs = std::filesystem;
    // A rename needs rights on the folder, not on the file, so without this check a file that
    // cannot be read could still be replaced and its unknown content lost.
    if (isOutOfReach(path)) return false;
    const int fault = faultForTesting(path);
    // EIO is held back until the bytes are written, so that tests also exercise the removal of the
    // temporary file.
    if (fault != 0 && fault != EIO) {
        errno = fault;
        return false;
    }
    const fs::path target(path);
    if (target.has_parent_path()) AppHome::createPrivateFolder(target.parent_path().string());
    // The temporary file sits beside the target because a rename cannot cross file systems. For
    // "settings.plist" the pattern is ".settings.plist.tmp-XXXXXX", and mkstemp writes the name it
    // chose back into temp.
    std::string temp = (target.has_parent_path() ? target.parent_path() / ("." + target.filename().string())
                                                 : fs::path("." + target.filename().string()))
                           .string() +
                       ".tmp-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = true;
    std::size_t written = 0;
    while (ok && written < bytes.size()) {
        // A write may take fewer bytes than asked, so the loop goes on from what was accepted.
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else {
            written += static_cast<std::size_t>(n);
        }
    }
    if (ok && fault == EIO) {
        errno = EIO;
        ok = false;
    }
    // The data must reach the device before the rename; otherwise a crash could leave the final
    // name on a file with incomplete content.
    if (ok && ::fsync(fd) != 0) ok = false;
    int failed = ok ? 0 : errno;
    // The descriptor is closed whether or not the write worked, but a close error counts only if
    // nothing failed earlier, so the first cause is the one reported.
    if (::close(fd) != 0 && ok) {
        ok = false;
        failed = errno;
    }
    // The file stays private to the user (mkstemp's 0600): it may hold
    // settings and locally encrypted values.
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        failed = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        errno = failed; // why, for the caller: not the clean-up's
    }
    return ok;
}

} // namespace foundation
