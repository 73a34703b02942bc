#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZELTCRS;
class ZELInfoRows;

// One entry of the news, F10, research and diagnosis lists: texts under short
// keys ("title", "id", "Date", ...), and for a diagnosis image its bytes.
// An entry is either built key by key (set, setBytes) or stands for a record
// of an answer's set (ZELInfoRows), whose cells it reads when asked; setting
// a key on such an entry first reads all of its keys.
class ZELInfoDictionary {
public:
    ZELInfoDictionary() = default;
    ZELInfoDictionary(std::shared_ptr<const ZELInfoRows> rows, std::size_t row)
        : rows_(std::move(rows)), row_(row) {}

    void set(const std::string& key, std::string text);
    void setBytes(const std::string& key, std::vector<std::uint8_t> bytes);

    bool has(const std::string& key) const;
    // The text under the key, "" when there is none.
    std::string text(const std::string& key) const;
    // Its first maxBytes bytes (whole characters): of a record, a long text
    // is read no further.
    std::string text(const std::string& key, std::size_t maxBytes) const;
    std::optional<std::vector<std::uint8_t>> bytes(const std::string& key) const;
    std::size_t size() const;
    // About the memory the entry holds: its keys, texts and bytes, and a map
    // node for each. An entry of a record holds none of them: its cells
    // stay in the answer.
    std::size_t byteSize() const;

private:
    friend class ZELInfoList;
    static constexpr std::size_t kNodeBytes = 32 + 2 * sizeof(std::string);
    // Reads the record's keys into the entry's own maps.
    void own();

    std::shared_ptr<const ZELInfoRows> rows_;
    std::size_t row_ = 0;
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::vector<std::uint8_t>> bytes_;
};

// How a kind of entry reads one key from its record: the column it names
// (the first of that name) and what its cell gives. A column the record set
// does not have gives the empty text and the number 0, as the set's getters
// do.
struct ZELInfoKey {
    enum class Kind {
        Text,    // the column's text
        Integer, // the column read as a 32-bit integer, written by "%i"
        Block,   // the cell's bytes; the key is there only when the cell is a byte block
    };
    std::string key;
    std::string column;
    Kind kind = Kind::Text;
    // For a text: what the entry keeps of the column's text (as is when none).
    std::string (*derive)(const std::string&) = nullptr;
};
using ZELInfoLayout = std::vector<ZELInfoKey>;

// The first `count` records of an answer's set as entries of one kind: the
// list keeps the set (and so the answer's bytes) and nothing per record; an
// entry's cells are read from the set when asked. Reading moves the set's
// cursor, which nothing else reads once the answer is read.
class ZELInfoRows {
public:
    ZELInfoRows(std::shared_ptr<ZELTCRS> set, ZELInfoLayout layout, std::size_t count);

    std::size_t count() const { return count_; }
    bool has(std::size_t row, const std::string& key) const;
    std::string text(std::size_t row, const std::string& key, std::size_t maxBytes = std::string::npos) const;
    std::optional<std::vector<std::uint8_t>> bytes(std::size_t row, const std::string& key) const;
    std::size_t size(std::size_t row) const;
    // Every key of the record, as set() and setBytes() would build them.
    void copyTo(std::size_t row, std::map<std::string, std::string>& texts,
                std::map<std::string, std::vector<std::uint8_t>>& bytes) const;
    // The layout's index of a key, or -1.
    int keyIndex(const std::string& key) const;
    // has(row, key) for the key of index k, and where it is true the key's
    // text appended to `out` (what text(row, key, maxBytes) gives).
    bool appendText(std::size_t row, int k, std::string& out, std::size_t maxBytes = std::string::npos) const;
    // How many rows from `row` on, itself first, read alike under the key
    // of index k, as far as their cells show it at a glance (at least 1 for
    // a row of the list).
    std::size_t alikeFrom(std::size_t row, int k) const;
    // bytes(row, key) for the key of index k.
    std::optional<std::vector<std::uint8_t>> bytesOf(std::size_t row, int k) const;

private:
    // The set's cursor on the record; false when there is no such record.
    bool onRow(std::size_t row) const;
    std::string textOf(std::size_t key, std::size_t maxBytes = std::string::npos) const;
    std::optional<std::vector<std::uint8_t>> blockOf(std::size_t key) const;

    std::shared_ptr<ZELTCRS> set_;
    ZELInfoLayout layout_;
    std::vector<int> columns_; // the column of each key, or -1
    std::size_t count_;
};

// The entries of a list: built ones (push_back), or the records of an
// answer's set (ZELInfoRows). An entry is handed out by value; one of a
// record reads its cells when asked.
class ZELInfoList {
public:
    using value_type = ZELInfoDictionary;
    using size_type = std::size_t;

    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ZELInfoDictionary;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = ZELInfoDictionary;

        const_iterator() = default;
        const_iterator(const ZELInfoList* list, std::size_t index) : list_(list), index_(index) {}
        ZELInfoDictionary operator*() const { return (*list_)[index_]; }
        const_iterator& operator++() {
            ++index_;
            return *this;
        }
        const_iterator operator++(int) {
            auto before = *this;
            ++index_;
            return before;
        }
        const_iterator operator+(difference_type n) const {
            return {list_, std::size_t(difference_type(index_) + n)};
        }
        difference_type operator-(const const_iterator& other) const {
            return difference_type(index_) - difference_type(other.index_);
        }
        bool operator==(const const_iterator& other) const { return index_ == other.index_; }
        bool operator!=(const const_iterator& other) const { return index_ != other.index_; }

    private:
        const ZELInfoList* list_ = nullptr;
        std::size_t index_ = 0;
    };
    using iterator = const_iterator;

    ZELInfoList() = default;
    ZELInfoList(std::initializer_list<ZELInfoDictionary> entries) : built_(entries) {}
    explicit ZELInfoList(std::shared_ptr<const ZELInfoRows> rows) : rows_(std::move(rows)) {}
    // Built entries: copies of those in [first, last).
    template <class It>
    ZELInfoList(It first, It last) {
        for (; first != last; ++first)
            built_.push_back(*first);
    }

    std::size_t size() const { return rows_ ? rows_->count() : built_.size(); }
    bool empty() const { return size() == 0; }
    // Entry i (i < size()).
    ZELInfoDictionary operator[](std::size_t i) const {
        return rows_ ? ZELInfoDictionary(rows_, i) : built_[i];
    }
    ZELInfoDictionary at(std::size_t i) const { return rows_ ? ZELInfoDictionary(rows_, i) : built_.at(i); }
    // The text under `key` of entry i (i < size()), as (*this)[i].text(key)
    // gives it, without making the entry: of a record only that key's cell
    // is read.
    std::string text(std::size_t i, const std::string& key) const {
        return rows_ ? rows_->text(i, key) : built_[i].text(key);
    }
    // One key of many entries, looked up once: appendTo(i, out) is
    // (*list)[i].has(key), and where it is true appends the entry's text
    // under the key to `out`. The list stays where and as it is while the
    // reader reads it; reads(list) tells whether the reader was made for it.
    class KeyReader {
    public:
        KeyReader(const ZELInfoList& list, std::string key)
            : list_(&list), key_(std::move(key)), index_(list.rows_ ? list.rows_->keyIndex(key_) : -1) {}
        // (Of the text, its first maxBytes bytes, whole characters.)
        bool appendTo(std::size_t i, std::string& out, std::size_t maxBytes = std::string::npos) const;
        // How many entries from entry i on, itself first, read alike under
        // the key (at least 1 for an entry of the list).
        std::size_t alikeFrom(std::size_t i) const;
        // (*list)[i].bytes(key).
        std::optional<std::vector<std::uint8_t>> bytesAt(std::size_t i) const;
        bool reads(const ZELInfoList& list) const { return list_ == &list; }

    private:
        const ZELInfoList* list_;
        std::string key_;
        int index_;
    };
    ZELInfoDictionary front() const { return (*this)[0]; }
    ZELInfoDictionary back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(ZELInfoDictionary entry) {
        own();
        built_.push_back(std::move(entry));
    }
    void reserve(std::size_t n) {
        own();
        built_.reserve(n);
    }
    void clear() {
        rows_.reset();
        built_.clear();
    }

private:
    // Turns a list of records into built entries.
    void own();

    std::shared_ptr<const ZELInfoRows> rows_;
    std::vector<ZELInfoDictionary> built_;
};
