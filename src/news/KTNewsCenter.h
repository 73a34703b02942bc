#pragma once

#include "news/KTMainTitle.h"
#include "news/KTNewsTitle.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The news tab's read state: the live columns with the headlines read in
// them, the headlines of the column on screen, and the columns as they were
// last saved to "ktnews.data" in the caches folder.
//
// The file, all integers 32-bit little-endian, texts UTF-8 without
// terminator: the column count N, then N records of { name length, name,
// unread, read-id count M, M times { id length, id } }. A damaged or short
// file gives no saved columns at all.
class KTNewsCenter {
public:
    using Columns = std::vector<std::shared_ptr<KTMainTitle>>;
    using Headlines = std::vector<std::shared_ptr<KTNewsTitle>>;

    static KTNewsCenter& sharedNewsCenter();
    // Forgets the instance; the next sharedNewsCenter reads the file again.
    static void uninitNewsCenter();

    // The live columns: the first list given stays; nullopt lets it go.
    const std::optional<Columns>& mainTitle() const { return mainTitle_; }
    void setMainTitle(std::optional<Columns> columns);
    const Headlines& newsTitle() const { return newsTitle_; }
    void setNewsTitle(Headlines headlines) { newsTitle_ = std::move(headlines); }
    const std::optional<Columns>& oldMainTitle() const { return oldMainTitle_; }
    void setOldMainTitle(std::optional<Columns> columns) { oldMainTitle_ = std::move(columns); }
    bool bFile() const { return bFile_; }

    // The saved unread count of the column with that name, 0 when none.
    std::int32_t loadUnReadsCount(const std::string& name) const;

    // A larger file is not read (a real one holds a few kilobytes), nor
    // written: the columns are saved in order as far as they fit, one that
    // would pass it left out.
    static constexpr std::size_t kMaxFileBytes = 1u << 20;

    // Reads the file (once, at creation).
    void loadNewsCenter();
    // Writes the live columns; does nothing without any. Creates the caches
    // folder when it is missing. The file is private to the user (0600) and
    // replaced whole: a failed write leaves the old file as it was.
    void saveNewsCenter() const;

    // The file's path, and its bytes for the given columns / the columns of
    // given bytes (nullopt for a damaged file).
    static std::string filePath();
    static std::vector<std::uint8_t> encode(const Columns& columns);
    static std::optional<Columns> decode(const std::vector<std::uint8_t>& bytes);

private:
    KTNewsCenter() = default;

    std::optional<Columns> mainTitle_;
    Headlines newsTitle_;
    std::optional<Columns> oldMainTitle_;
    bool bFile_ = false;
};
