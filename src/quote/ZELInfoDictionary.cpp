/*
 * Answers lookups by key for list entries that are kept in one of two forms: maps of their own, or
 * a view of one row in a shared record set. While rows_ is set it answers every lookup, and the
 * first write copies the row into the maps and drops the view. ZELInfoRows turns a key into a
 * layout index and that into a column, and moves the set to the row before it reads a cell. A
 * ZELInfoList has the same two forms, and its KeyReader hides which one is in use.
 */
#include "quote/ZELInfoDictionary.h"

#include "kit/ZELTCRS.h"

#include <algorithm>
#include <variant>

void ZELInfoDictionary::set(const std::string& key, std::string text) {
    // Must come before the write: while rows_ is set the maps are not consulted, so a value put
    // there would not be found.
    own();
    texts_[key] = std::move(text);
}

void ZELInfoDictionary::setBytes(const std::string& key, std::vector<std::uint8_t> bytes) {
    own();
    // Texts and blocks live in separate maps, so a key given both a text and a block counts twice
    // in size().
    bytes_[key] = std::move(bytes);
}

bool ZELInfoDictionary::has(const std::string& key) const {
    if (rows_) return rows_->has(row_, key);
    return texts_.count(key) != 0 || bytes_.count(key) != 0;
}

std::string ZELInfoDictionary::text(const std::string& key) const {
    if (rows_) return rows_->text(row_, key);
    auto it = texts_.find(key);
    // A missing key and an empty text look alike here; has() tells them apart.
    return it == texts_.end() ? std::string() : it->second;
}

namespace {

// The text's first maxBytes bytes, cut at a character.
std::string headOf(std::string text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    std::size_t end = maxBytes;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to a
    // character's start. With maxBytes 4, "ab€" (5 bytes) has continuation bytes at 4 and 3, and
    // the cut lands at 2, giving "ab". Reading text[end] is within bounds because longer texts
    // alone get this far.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

} // namespace

std::string ZELInfoDictionary::text(const std::string& key, std::size_t maxBytes) const {
    if (rows_) return rows_->text(row_, key, maxBytes);
    auto it = texts_.find(key);
    return it == texts_.end() ? std::string() : headOf(it->second, maxBytes);
}

std::optional<std::vector<std::uint8_t>> ZELInfoDictionary::bytes(const std::string& key) const {
    if (rows_) return rows_->bytes(row_, key);
    auto it = bytes_.find(key);
    if (it == bytes_.end()) return std::nullopt;
    return it->second;
}

std::size_t ZELInfoDictionary::size() const {
    return rows_ ? rows_->size(row_) : texts_.size() + bytes_.size();
}

// Counts the entry's own maps, with kNodeBytes added for each node; the record set behind a view
// is not included.
std::size_t ZELInfoDictionary::byteSize() const {
    std::size_t bytes = sizeof(*this);
    for (const auto& [key, text] : texts_)
        bytes += kNodeBytes + key.size() + text.size();
    for (const auto& [key, block] : bytes_)
        bytes += kNodeBytes + key.size() + block.size();
    return bytes;
}

void ZELInfoDictionary::own() {
    if (!rows_) return;
    // The copy has to precede the reset, which may release the last pointer to the rows being
    // read.
    rows_->copyTo(row_, texts_, bytes_);
    rows_.reset();
}

ZELInfoRows::ZELInfoRows(std::shared_ptr<ZELTCRS> set, ZELInfoLayout layout, std::size_t count)
    : set_(std::move(set)), layout_(std::move(layout)), count_(count) {
    // Each key's column, found once: the first of its name.
    columns_.assign(layout_.size(), -1);
    // Without a set the reference binds to an empty list, which lives as long as the reference, so
    // the loop does nothing.
    const auto& fields = set_ ? set_->fields() : ZELTCRS::FieldList{};
    for (std::size_t c = 0; c < fields.size(); ++c) {
        if (!fields[c]) continue;
        // Goes through all keys without stopping at a match, since several keys may read the same
        // column.
        for (std::size_t k = 0; k < layout_.size(); ++k)
            if (columns_[k] < 0 && fields[c]->fieldName() == layout_[k].column) columns_[k] = int(c);
    }
    // A count of 0 makes onRow and alikeFrom return before they would use the null set.
    if (!set_) count_ = 0;
}

int ZELInfoRows::keyIndex(const std::string& key) const {
    for (std::size_t k = 0; k < layout_.size(); ++k)
        if (layout_[k].key == key) return int(k);
    return -1;
}

// Moves the set's current record, which all users of the set share. Every cell read must therefore
// follow its own onRow call, and the range test comes first so that the set is not touched for a
// row outside the count.
bool ZELInfoRows::onRow(std::size_t row) const {
    return row < count_ && set_->moveToIndex(int(row));
}

// Expects the set to be on the wanted row already. A key whose column is missing reads as "0" for
// an Integer and as the derived or plain empty text for a Text.
std::string ZELInfoRows::textOf(std::size_t key, std::size_t maxBytes) const {
    const ZELInfoKey& k = layout_[key];
    const int column = columns_[key];
    switch (k.kind) {
    case ZELInfoKey::Kind::Integer:
        return std::to_string(column < 0 ? 0 : set_->toIntAtIndex(column));
    case ZELInfoKey::Kind::Block:
        return std::string();
    case ZELInfoKey::Kind::Text:
        break;
    }
    // A derived text needs its whole source, so the limit is passed to the set only when nothing
    // is derived; headOf then bounds the final text in both cases.
    std::string text = column < 0                         ? std::string()
                       : maxBytes == std::string::npos || k.derive ? set_->toStringAtIndex(column)
                                                                    : set_->toStringAtIndex(column, maxBytes);
    if (k.derive) text = k.derive(text);
    return headOf(std::move(text), maxBytes);
}

std::optional<std::vector<std::uint8_t>> ZELInfoRows::blockOf(std::size_t key) const {
    if (layout_[key].kind != ZELInfoKey::Kind::Block || columns_[key] < 0) return std::nullopt;
    // Asked before fetching the value, so a column that cannot hold a block is dismissed without
    // building its cell.
    if (!set_->mayHoldBlockAtIndex(columns_[key])) return std::nullopt;
    auto cell = set_->fieldValueAtIndex(columns_[key]);
    if (!cell) return std::nullopt;
    auto* block = std::get_if<std::vector<std::uint8_t>>(&*cell);
    if (!block) return std::nullopt;
    return std::move(*block);
}

bool ZELInfoRows::has(std::size_t row, const std::string& key) const {
    const int k = keyIndex(key);
    if (k < 0 || !onRow(row)) return false;
    // A text or integer key is present on each valid row, even without a column; a block key only
    // when its cell really holds a block.
    return layout_[std::size_t(k)].kind != ZELInfoKey::Kind::Block || blockOf(std::size_t(k)).has_value();
}

std::string ZELInfoRows::text(std::size_t row, const std::string& key, std::size_t maxBytes) const {
    const int k = keyIndex(key);
    if (k < 0 || !onRow(row)) return std::string();
    return textOf(std::size_t(k), maxBytes);
}

// Appends straight into `out` where it can, sparing a temporary string. True means that the key is
// present, not that something was added: a block, or a text without a column, leaves `out` as it
// was.
bool ZELInfoRows::appendText(std::size_t row, int k, std::string& out, std::size_t maxBytes) const {
    if (k < 0 || !onRow(row)) return false;
    const ZELInfoKey& key = layout_[std::size_t(k)];
    const int column = columns_[std::size_t(k)];
    if (key.kind == ZELInfoKey::Kind::Block) return blockOf(std::size_t(k)).has_value();
    if (key.kind == ZELInfoKey::Kind::Text && !key.derive) {
        if (column >= 0) set_->appendStringAtIndex(column, out, maxBytes);
        return true;
    }
    out += textOf(std::size_t(k), maxBytes);
    return true;
}

// Tells how many rows from `row` on have the same cell, so a caller can reuse one result for the
// run. With 10 rows and row 7, 3 are left: a run of 5 is cut to 3, and 0 or less becomes 1, so a
// caller stepping by the result advances. Without a column all remaining rows read alike, so all 3
// count.
std::size_t ZELInfoRows::alikeFrom(std::size_t row, int k) const {
    if (row >= count_) return 0;
    const int column = k < 0 ? -1 : columns_[std::size_t(k)];
    const std::size_t left = count_ - row;
    if (column < 0) return left;
    return std::clamp<std::size_t>(std::size_t(std::max(set_->sameWireCellsFrom(column, int(row)), 0)), 1, left);
}

std::optional<std::vector<std::uint8_t>> ZELInfoRows::bytes(std::size_t row, const std::string& key) const {
    return bytesOf(row, keyIndex(key));
}

std::optional<std::vector<std::uint8_t>> ZELInfoRows::bytesOf(std::size_t row, int k) const {
    if (k < 0 || !onRow(row)) return std::nullopt;
    return blockOf(std::size_t(k));
}

std::size_t ZELInfoRows::size(std::size_t row) const {
    if (!onRow(row)) return 0;
    std::size_t n = 0;
    for (std::size_t k = 0; k < layout_.size(); ++k)
        n += layout_[k].kind != ZELInfoKey::Kind::Block || blockOf(k).has_value();
    return n;
}

// Stores the defaults of missing columns too, so the copy has the same keys as the view; a block
// key without a block is left out, as has() reports it.
void ZELInfoRows::copyTo(std::size_t row, std::map<std::string, std::string>& texts,
                         std::map<std::string, std::vector<std::uint8_t>>& bytes) const {
    if (!onRow(row)) return;
    for (std::size_t k = 0; k < layout_.size(); ++k) {
        if (layout_[k].kind != ZELInfoKey::Kind::Block) {
            texts[layout_[k].key] = textOf(k);
        } else if (auto block = blockOf(k)) {
            bytes[layout_[k].key] = std::move(*block);
        }
    }
}

// For built entries `i` must be below the list's size. An entry that lacks the key gives false and
// leaves `out` alone.
bool ZELInfoList::KeyReader::appendTo(std::size_t i, std::string& out, std::size_t maxBytes) const {
    if (list_->rows_) return list_->rows_->appendText(i, index_, out, maxBytes);
    const ZELInfoDictionary& entry = list_->built_[i];
    if (!entry.has(key_)) return false;
    out += entry.text(key_, maxBytes);
    return true;
}

std::size_t ZELInfoList::KeyReader::alikeFrom(std::size_t i) const {
    if (list_->rows_) return list_->rows_->alikeFrom(i, index_);
    // Built entries are not compared with each other, so each is a run of its own; 0 marks the
    // end.
    return i < list_->built_.size() ? 1 : 0;
}

std::optional<std::vector<std::uint8_t>> ZELInfoList::KeyReader::bytesAt(std::size_t i) const {
    if (list_->rows_) return list_->rows_->bytesOf(i, index_);
    return list_->built_[i].bytes(key_);
}

// Turns the list into built entries. Each one starts as a view of its row and copies it, so rows_
// must stay until the loop ends. It is then cleared, because the key readers look at rows_ first
// and would otherwise pass over built_.
void ZELInfoList::own() {
    if (!rows_) return;
    std::vector<ZELInfoDictionary> built;
    built.reserve(rows_->count());
    for (std::size_t i = 0; i < rows_->count(); ++i) {
        ZELInfoDictionary entry(rows_, i);
        entry.own();
        built.push_back(std::move(entry));
    }
    rows_.reset();
    built_ = std::move(built);
}
