#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One news column: its name, the unread count shown on its row, its id on
// the server, and the ids of the headlines read in it (oldest first, at most
// kMaxReads). Columns saved earlier are matched by name.
class KTMainTitle {
public:
    static constexpr std::size_t kMaxReads = 16;
    using ReadIds = std::vector<std::string>;

    KTMainTitle();

    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }
    std::int32_t unread() const { return unread_; }
    void setUnread(std::int32_t unread) { unread_ = unread; }
    const std::string& newsID() const { return newsID_; }
    void setNewsID(std::string id) { newsID_ = std::move(id); }
    const ReadIds& readsID() const { return *readsID_; }
    // Shared: loadRead makes a live column share the saved column's list.
    const std::shared_ptr<ReadIds>& readsIDShared() const { return readsID_; }
    void setReadsID(std::shared_ptr<ReadIds> ids);

    bool isRead(const std::string& id) const;
    // Appends the id unless it is held; the oldest goes when the list is full.
    void addRead(const std::string& id);
    void removeRead(const std::string& id);
    // Takes the read ids of the first saved column with this column's name.
    void loadRead();

private:
    std::string text_;
    std::int32_t unread_ = 0;
    std::shared_ptr<ReadIds> readsID_;
    std::string newsID_;
};
