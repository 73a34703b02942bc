#pragma once

#include "foundation/Bytes.h"
#include "foundation/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace foundation {

// The user-defaults store: typed settings kept in memory and persisted as a
// binary property list at <home>/Library/Preferences/quorvel.plist.
// Writes go to memory at once and to the file on synchronize() (and
// automatically on the next loop turn after a change). In the unavailable
// mode every read gives nothing and every write is dropped.
//
// A settings file that cannot be read back is handled by what is wrong with
// it: one read and found damaged counts as none (the store starts empty and
// the next save replaces it); one that is there but cannot be opened (no
// permission, a folder in its place) is kept: the run starts from the
// defaults, keeps its changes in memory and never writes over the file.
//
// The file is read up to kMaxStoredFileBytes, and never written larger (the
// save fails, the file left as it was): a larger one would read as none. A
// value is at most kMaxValueBytes as stored: a larger one is refused, and
// one in a file an earlier version wrote (a server's text kept whole) is
// dropped as the file is read, the rest written back.
class UserDefaults {
public:
    // Far above any setting of the app's: the longest watch-list record
    // (code and name of 64 KiB each) takes 128 KiB. With the app's keys (a
    // hundred such records, a dozen texts) the file stays within what it
    // may hold.
    static constexpr std::size_t kMaxValueBytes = 256u << 10;

    static UserDefaults& standard();

    explicit UserDefaults(std::string path);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    std::optional<Value> objectForKey(const std::string& key) const;
    // Texts, and numbers written as text ("12" for 12).
    std::optional<std::string> stringForKey(const std::string& key) const;
    // Numbers, and texts read as the platform does ("YES", "12").
    bool boolForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    std::optional<Bytes> dataForKey(const std::string& key) const;
    std::optional<Value::Array> arrayForKey(const std::string& key) const;
    std::optional<Value::Dictionary> dictionaryForKey(const std::string& key) const;
    // The stored keys that begin with prefix, in sorted order (registered
    // defaults not included).
    std::vector<std::string> keysWithPrefix(const std::string& prefix) const;

    // A null value removes the key.
    void setObject(const std::string& key, Value value);
    void setString(const std::string& key, std::string value);
    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, std::int64_t value);
    void setDouble(const std::string& key, double value);
    void setData(const std::string& key, Bytes value);
    void removeObjectForKey(const std::string& key);

    // Writes pending changes to the file. False when unavailable, when the
    // file could not be opened at load, or when the write failed (the
    // changes then stay pending; errno says why).
    bool synchronize();

    // Values used when a key has not been set (not persisted).
    void registerDefaults(const Value::Dictionary& defaults);

    void setUnavailable(bool unavailable);
    bool isUnavailable() const;
    const std::string& path() const;

    // Tests: forgets what is in memory and reads the store from the current
    // home folder again (as a restart would).
    void reload();
    static void resetForTesting();

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace foundation
