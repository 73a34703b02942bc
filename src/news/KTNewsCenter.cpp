#include "news/KTNewsCenter.h"

#include "foundation/AppHome.h"
#include "foundation/NotificationCenter.h"
#include "foundation/PropertyList.h"
#include "shell/kpBaseController.h"

#include <filesystem>
#include <iterator>
#include <mutex>

namespace {

std::mutex instanceLock;
std::unique_ptr<KTNewsCenter> instance;

void putInt(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putText(std::vector<std::uint8_t>& out, const std::string& text) {
    putInt(out, static_cast<std::int32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Reads the file's fields in order; every read fails once the bytes run out.
class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::optional<std::int32_t> readInt() {
        if (bytes_.size() - pos_ < 4) return std::nullopt;
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(bytes_[pos_ + std::size_t(i)]) << (8 * i);
        pos_ += 4;
        return static_cast<std::int32_t>(v);
    }
    // A text of the length just read; nothing when fewer bytes remain.
    std::optional<std::string> readText(std::int32_t length) {
        if (length < 1 || bytes_.size() - pos_ < std::size_t(length)) return std::nullopt;
        std::string text(bytes_.begin() + std::ptrdiff_t(pos_), bytes_.begin() + std::ptrdiff_t(pos_ + length));
        pos_ += std::size_t(length);
        return text;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

// One column record, or nothing when it stops short.
std::shared_ptr<KTMainTitle> readColumn(Reader& in) {
    const auto nameLength = in.readInt();
    if (!nameLength || *nameLength < 1) return nullptr;
    auto name = in.readText(*nameLength);
    if (!name) return nullptr;
    const auto unread = in.readInt();
    const auto count = in.readInt();
    if (!unread || !count) return nullptr;
    auto column = std::make_shared<KTMainTitle>();
    column->setText(std::move(*name));
    column->setUnread(*unread);
    auto ids = std::make_shared<KTMainTitle::ReadIds>();
    for (std::int32_t i = 0; i < *count; ++i) {
        const auto idLength = in.readInt();
        if (!idLength || *idLength < 1) return nullptr;
        auto id = in.readText(*idLength);
        if (!id) return nullptr;
        ids->push_back(std::move(*id));
    }
    column->setReadsID(std::move(ids));
    return column;
}

} // namespace

KTNewsCenter& KTNewsCenter::sharedNewsCenter() {
    std::lock_guard lock(instanceLock);
    if (!instance) {
        instance.reset(new KTNewsCenter());
        instance->loadNewsCenter();
        // The app may be ended in the background: what was read since the
        // news root last went off screen is kept then too.
        foundation::NotificationCenter::defaultCenter().addObserver(
            instance.get(), QuorvelApplicationDidEnterBackground, nullptr,
            [center = instance.get()](const foundation::Notification&) { center->saveNewsCenter(); });
    }
    return *instance;
}

void KTNewsCenter::uninitNewsCenter() {
    std::lock_guard lock(instanceLock);
    if (instance) foundation::NotificationCenter::defaultCenter().removeObserver(instance.get());
    instance.reset();
}

void KTNewsCenter::setMainTitle(std::optional<Columns> columns) {
    if (!columns) {
        mainTitle_.reset();
        return;
    }
    if (!mainTitle_) mainTitle_ = std::move(columns);
}

std::int32_t KTNewsCenter::loadUnReadsCount(const std::string& name) const {
    if (!oldMainTitle_) return 0;
    for (const auto& column : *oldMainTitle_)
        if (column && column->text() == name) return column->unread();
    return 0;
}

std::string KTNewsCenter::filePath() {
    return (std::filesystem::path(foundation::AppHome::cachesPath()) / "ktnews.data").string();
}

std::vector<std::uint8_t> KTNewsCenter::encode(const Columns& columns) {
    std::vector<std::uint8_t> records;
    std::int32_t count = 0;
    for (const auto& column : columns) {
        const KTMainTitle empty;
        const KTMainTitle& c = column ? *column : empty;
        std::size_t bytes = 12 + c.text().size();
        for (const auto& id : c.readsID())
            bytes += 4 + id.size();
        // Within what the reader takes: a column that would pass it is
        // left out, its read state not kept.
        if (4 + records.size() + bytes > kMaxFileBytes) continue;
        putText(records, c.text());
        putInt(records, c.unread());
        putInt(records, static_cast<std::int32_t>(c.readsID().size()));
        for (const auto& id : c.readsID())
            putText(records, id);
        ++count;
    }
    std::vector<std::uint8_t> out;
    out.reserve(4 + records.size());
    putInt(out, count);
    out.insert(out.end(), records.begin(), records.end());
    return out;
}

std::optional<KTNewsCenter::Columns> KTNewsCenter::decode(const std::vector<std::uint8_t>& bytes) {
    Reader in(bytes);
    const auto count = in.readInt();
    if (!count) return std::nullopt;
    Columns columns;
    for (std::int32_t i = 0; i < *count; ++i) {
        auto column = readColumn(in);
        if (!column) break;
        columns.push_back(std::move(column));
    }
    if (static_cast<std::int64_t>(columns.size()) != *count) return std::nullopt;
    return columns;
}

void KTNewsCenter::loadNewsCenter() {
    // A file past the cap is no read state this client wrote: it is not read
    // (the columns start with nothing read) and the next save replaces it.
    auto bytes = foundation::readFile(filePath(), kMaxFileBytes);
    if (!bytes || bytes->size() < 4) return; // not even a column count
    oldMainTitle_ = decode(*bytes);
    bFile_ = true;
}

void KTNewsCenter::saveNewsCenter() const {
    if (!mainTitle_ || mainTitle_->empty()) return;
    // Through a temporary file renamed over the old one, readable by the
    // user only: a failed write leaves the old file whole.
    foundation::writeFileAtomically(filePath(), encode(*mainTitle_));
}
