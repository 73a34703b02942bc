#include "foundation/UserDefaults.h"

#include "foundation/AppHome.h"
#include "foundation/Log.h"
#include "foundation/PropertyList.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace foundation {

namespace {
std::string standardPath() {
    return (std::filesystem::path(AppHome::libraryPath()) / "Preferences" / "quorvel.plist").string();
}

// Whether a value is no larger, stored, than a setting may be.
bool fitsASetting(const Value& value) {
    const auto stored = propertyListToBytes(Value::array({value}), PlistFormat::Binary);
    return stored && stored->size() <= UserDefaults::kMaxValueBytes;
}
} // namespace

struct UserDefaults::State {
    mutable std::recursive_mutex mutex;
    std::string path;
    bool followsHome = false; // the standard store moves with the home folder
    Value::Dictionary values;
    Value::Dictionary registered;
    bool dirty = false;
    bool syncPosted = false;
    bool unavailable = false;
    // The file is there but could not be opened: the run keeps its settings
    // in memory and never writes over the file.
    bool fileOutOfReach = false;

    void load() {
        values.clear();
        dirty = false;
        fileOutOfReach = false;
        auto stored = readPropertyList(path);
        if (!stored) {
            if (isOutOfReach(path)) {
                // Warned of by the reading: the file cannot be opened, is
                // left as it is, and this run starts from the defaults.
                fileOutOfReach = true;
                return;
            }
            std::error_code ignored;
            if (std::filesystem::exists(path, ignored))
                logWarn("user defaults: stored settings unreadable, starting empty");
            return;
        }
        if (auto* entries = stored->dictionaryPtr()) values = std::move(*entries);
        // A damaged file may hold entries that read but cannot be written
        // back (a date out of range, text the writer refuses): kept, they
        // would make every later save fail and lose every later setting.
        // One larger than a setting may be (an earlier version kept a
        // server's text whole) goes too, so that the file is written back
        // within its bound.
        for (auto it = values.begin(); it != values.end();) {
            if (!propertyListToBytes(Value(Value::Dictionary{{it->first, it->second}}))) {
                logWarn("user defaults: dropped a stored setting that cannot be written back");
                it = values.erase(it);
            } else if (!fitsASetting(it->second)) {
                logWarn("user defaults: dropped a stored setting larger than a setting may be");
                it = values.erase(it);
                dirty = true;
            } else {
                ++it;
            }
        }
    }

    bool synchronize() {
        std::lock_guard<std::recursive_mutex> lock(mutex);
        if (unavailable || fileOutOfReach) return false;
        if (!dirty) return true;
        const auto bytes = propertyListToBytes(Value(values), PlistFormat::Binary);
        // One larger than load() reads would lose every setting at the next
        // start: the file stays as it was.
        if (bytes && bytes->size() > kMaxStoredFileBytes) {
            logWarn("user defaults: the settings would pass what their file may hold; not written");
            errno = EFBIG;
            return false;
        }
        if (!bytes || !writeFileAtomically(path, *bytes)) {
            const int failed = errno; // for the caller to tell why
            logWarn("user defaults: could not write the settings file");
            errno = failed;
            return false;
        }
        dirty = false;
        return true;
    }

    const Value* lookup(const std::string& key) const {
        if (unavailable) return nullptr;
        if (auto it = values.find(key); it != values.end()) return &it->second;
        if (auto it = registered.find(key); it != registered.end()) return &it->second;
        return nullptr;
    }
};

UserDefaults& UserDefaults::standard() {
    // Never destroyed, so a setting made while the process ends (by a screen
    // that goes then) finds the store; what is unsaved when the exit handlers
    // reach it is written then, as a destroyed store would write it.
    static UserDefaults* const defaults = [] {
        auto* made = new UserDefaults(standardPath());
        made->state_->followsHome = true;
        std::atexit([] { standard().synchronize(); });
        return made;
    }();
    return *defaults;
}

UserDefaults::UserDefaults(std::string path) : state_(std::make_shared<State>()) {
    state_->path = std::move(path);
    state_->load();
}

UserDefaults::~UserDefaults() {
    state_->synchronize();
}

std::optional<Value> UserDefaults::objectForKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    if (const Value* v = state_->lookup(key)) return *v;
    return std::nullopt;
}

std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    const Value* v = state_->lookup(key);
    if (v == nullptr) return std::nullopt;
    if (auto* s = v->stringPtr()) return *s;
    if (v->isNumber()) return v->description();
    return std::nullopt;
}

bool UserDefaults::boolForKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    const Value* v = state_->lookup(key);
    if (v == nullptr) return false;
    if (auto* s = v->stringPtr()) return text::boolValue(*s);
    return v->boolValue();
}

std::int64_t UserDefaults::integerForKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    const Value* v = state_->lookup(key);
    if (v == nullptr) return 0;
    if (auto* s = v->stringPtr()) return text::longLongValue(*s);
    return v->integerValue();
}

double UserDefaults::doubleForKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    const Value* v = state_->lookup(key);
    if (v == nullptr) return 0;
    if (auto* s = v->stringPtr()) return text::doubleValue(*s);
    return v->realValue();
}

std::optional<Bytes> UserDefaults::dataForKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    const Value* v = state_->lookup(key);
    return v ? v->asData() : std::nullopt;
}

std::optional<Value::Array> UserDefaults::arrayForKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    const Value* v = state_->lookup(key);
    return v ? v->asArray() : std::nullopt;
}

std::optional<Value::Dictionary> UserDefaults::dictionaryForKey(const std::string& key) const {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    const Value* v = state_->lookup(key);
    return v ? v->asDictionary() : std::nullopt;
}

std::vector<std::string> UserDefaults::keysWithPrefix(const std::string& prefix) const {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    std::vector<std::string> keys;
    if (state_->unavailable) return keys;
    for (auto it = state_->values.lower_bound(prefix);
         it != state_->values.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        keys.push_back(it->first);
    return keys;
}

void UserDefaults::setObject(const std::string& key, Value value) {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    if (state_->unavailable) return;
    if (value.isNull()) {
        if (state_->values.erase(key) == 0) return;
    } else {
        // Refuse what the store could not write back (a null inside a
        // collection, a text with a NUL), rather than fail at the next
        // synchronize and lose every other change with it; and what is
        // larger than a setting may be, rather than take the file past what
        // its reader takes.
        const auto stored = propertyListToBytes(Value::array({value}), PlistFormat::Binary);
        if (!stored) {
            logWarn("user defaults: value for a key cannot be stored, ignored");
            return;
        }
        if (stored->size() > kMaxValueBytes) {
            logWarn("user defaults: value for a key larger than a setting may be, ignored");
            return;
        }
        state_->values[key] = std::move(value);
    }
    state_->dirty = true;
    if (!state_->syncPosted) {
        // Write on the next turn of the loop, as the platform does soon
        // after a change.
        state_->syncPosted = true;
        std::weak_ptr<State> weak = state_;
        RunLoop::main().post([weak] {
            auto state = weak.lock();
            if (!state) return;
            std::lock_guard<std::recursive_mutex> lock(state->mutex);
            state->syncPosted = false;
            state->synchronize();
        });
    }
}

void UserDefaults::setString(const std::string& key, std::string value) {
    setObject(key, Value(std::move(value)));
}
void UserDefaults::setBool(const std::string& key, bool value) {
    setObject(key, Value(value));
}
void UserDefaults::setInteger(const std::string& key, std::int64_t value) {
    setObject(key, Value(value));
}
void UserDefaults::setDouble(const std::string& key, double value) {
    setObject(key, Value(value));
}
void UserDefaults::setData(const std::string& key, Bytes value) {
    setObject(key, Value(std::move(value)));
}
void UserDefaults::removeObjectForKey(const std::string& key) {
    setObject(key, Value());
}

bool UserDefaults::synchronize() {
    return state_->synchronize();
}

void UserDefaults::registerDefaults(const Value::Dictionary& defaults) {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    for (const auto& [key, value] : defaults)
        state_->registered[key] = value;
}

void UserDefaults::setUnavailable(bool unavailable) {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    state_->unavailable = unavailable;
}

bool UserDefaults::isUnavailable() const {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    return state_->unavailable;
}

const std::string& UserDefaults::path() const {
    return state_->path;
}

void UserDefaults::reload() {
    std::lock_guard<std::recursive_mutex> lock(state_->mutex);
    if (state_->followsHome) state_->path = standardPath();
    state_->registered.clear();
    state_->load();
}

void UserDefaults::resetForTesting() {
    auto& defaults = standard();
    std::lock_guard<std::recursive_mutex> lock(defaults.state_->mutex);
    defaults.state_->unavailable = false;
    defaults.reload();
}

} // namespace foundation
