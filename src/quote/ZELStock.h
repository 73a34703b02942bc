#pragma once

#include "foundation/Text.h"
#include "kit/ZELTCRS.h"
#include "quote/ZELSimplekmins.h"
#include "quote/stockSelf.h"

#include <atomic>
#include <compare>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The column name of a quote field. The fields of one column share one copy
// of the name (a row of an answer holds a pointer to it per field, not a
// text); a name made from a text has a copy of its own. Reads as the text.
class ZELFieldName {
public:
    ZELFieldName() noexcept = default;
    ZELFieldName(std::string_view name);
    ZELFieldName(const std::string& name) : ZELFieldName(std::string_view(name)) {}
    ZELFieldName(const char* name) : ZELFieldName(std::string_view(name)) {}
    ZELFieldName(const ZELFieldName& other) noexcept;
    ZELFieldName(ZELFieldName&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
    ZELFieldName& operator=(ZELFieldName other) noexcept {
        std::swap(shared_, other.shared_);
        return *this;
    }
    ~ZELFieldName();

    const std::string& str() const {
        static const std::string empty;
        return shared_ ? shared_->text : empty;
    }
    operator const std::string&() const { return str(); }
    const char* c_str() const { return str().c_str(); }
    std::size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }

    // What a name shared by a column holds once, beside the fields' pointers
    // (its text's own bytes not counted).
    static constexpr std::size_t kSharedBytes = 48;

    friend bool operator==(const ZELFieldName& a, const ZELFieldName& b) {
        return a.shared_ == b.shared_ || a.str() == b.str();
    }
    friend bool operator==(const ZELFieldName& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const ZELFieldName& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const ZELFieldName& a, const char* b) { return a.str() == b; }

private:
    struct Shared {
        std::atomic<std::size_t> refs{1};
        std::string text;
    };
    Shared* shared_ = nullptr; // none: the empty name
};

// The value of a quote field: a text or none, read as a
// std::optional<std::string> is (`*value`, `value->size()`, `value_or`,
// `if (value)`), each read giving the text anew. Kept in 16 bytes: a text of
// up to 15 bytes inside, a longer one in a counted block that never changes
// and that copies of the value share. A value read from an answer may be
// the start of a longer text, cut where a screen stops showing it (cut()):
// its row reads the whole text from the answer when it is asked
// (ZELFields::wholeValue).
class ZELFieldValue {
public:
    // The most of a text a screen shows (no screen lays out more of one,
    // see TextFilling.h): what a row read from an answer keeps of a cell's
    // text, at the most.
    static constexpr std::size_t kShownBytes = (std::size_t(16) << 10) + 4;
    // `start`, the first bytes of a longer text.
    static ZELFieldValue cutText(std::string_view start) {
        ZELFieldValue value;
        value.assign(start, true);
        return value;
    }

    ZELFieldValue() noexcept { none(); }
    ZELFieldValue(std::nullopt_t) noexcept { none(); }
    ZELFieldValue(std::string_view text) {
        if (text.size() > kInside) {
            assign(text);
            return;
        }
        if (!text.empty()) std::memcpy(inside_, text.data(), text.size());
        tag_ = std::uint8_t(text.size());
    }
    ZELFieldValue(const std::string& text) { assign(text); }
    ZELFieldValue(const char* text) { assign(text); }
    ZELFieldValue(const std::optional<std::string>& text);
    ZELFieldValue(const ZELFieldValue& other);
    ZELFieldValue(ZELFieldValue&& other) noexcept {
        std::memcpy(static_cast<void*>(this), &other, sizeof *this);
        other.none();
    }
    ZELFieldValue& operator=(ZELFieldValue other) noexcept;
    ~ZELFieldValue() { release(); }

    bool has_value() const { return tag_ != kNone; }
    // Whether the text is the start of a longer one (see cutText).
    bool cut() const { return tag_ == kCut; }
    explicit operator bool() const { return has_value(); }
    void reset() noexcept;
    // The text (empty for none).
    std::string_view view() const;
    std::string operator*() const { return std::string(view()); }
    std::string value() const { return std::string(view()); }
    std::string value_or(std::string_view otherwise) const {
        return std::string(has_value() ? view() : otherwise);
    }
    operator std::optional<std::string>() const {
        return has_value() ? std::optional<std::string>(std::string(view())) : std::nullopt;
    }
    // value->size(), value->c_str() ...: a text that lasts while the
    // expression is evaluated.
    struct Arrow {
        std::string text;
        const std::string* operator->() const { return &text; }
    };
    Arrow operator->() const { return {std::string(view())}; }
    // The bytes a value keeps beside its 16 (a text of more than 15 bytes),
    // shared with its copies.
    std::size_t heapBytes() const { return inBlock() ? heapSize() + kBlockHead : 0; }

    friend bool operator==(const ZELFieldValue& a, const ZELFieldValue& b) {
        return a.has_value() == b.has_value() && a.view() == b.view();
    }
    friend bool operator==(const ZELFieldValue& a, const std::string& b) {
        return a.has_value() && a.view() == b;
    }
    friend bool operator==(const ZELFieldValue& a, std::string_view b) {
        return a.has_value() && a.view() == b;
    }
    friend bool operator==(const ZELFieldValue& a, const char* b) { return a.has_value() && a.view() == b; }

private:
    static constexpr std::uint8_t kInside = 15;
    static constexpr std::uint8_t kCut = 0xfd; // a block's text, the start of a longer one
    static constexpr std::uint8_t kHeap = 0xfe;
    static constexpr std::uint8_t kNone = 0xff;
    // A block's count of values that share it, before its text.
    static constexpr std::size_t kBlockHead = 8;
    void none() noexcept { tag_ = kNone; }
    bool inBlock() const { return tag_ == kHeap || tag_ == kCut; }
    // A cut text is kept in a block whatever its length.
    void assign(std::string_view text, bool cut = false);
    void release() noexcept;

    // A longer text: its block's address in the first 8 bytes, its length
    // in the next 4; the block holds its count, then the text.
    char* heapBlock() const;
    std::uint32_t heapSize() const;

    alignas(8) char inside_[kInside];
    std::uint8_t tag_; // 0..15: the length of a text inside; kCut; kHeap; kNone
};
static_assert(sizeof(ZELFieldValue) == 16);

class ZELRecordCells;

// One field of a quote row.
struct ZELField {
    ZELFieldName textId;
    ZELFieldValue value;
    bool bsort = false;
    std::int32_t sortId = 0;
};
static_assert(sizeof(ZELField) == 32);

// The fields of a quote row, read as a std::vector<ZELField> is: by
// position, in order. A row read from an answer keeps only its cells'
// texts, back to back, and shares the rest with the other rows of its
// answer: each position's column (its name and sort data), the fields that
// are the same in every row (the columns of a type the record sets do not
// know, which read as the empty text in every record) and an index of the
// names. A row keeps of a text no more than a screen shows (see
// ZELFieldValue::cutText); a row whose texts would still hold more than its
// answer's bytes keeps none of them: the rows share their answer's record
// set (ZELRecordCells) and each holds its record's number. A field of a row
// that shares its
// shape is made when it is first read, and stays where it is while the row
// lives unchanged (rows are read on the main loop only). A row is changed
// only through push_back, emplace_back and edit: on a row that shares its
// shape they first make the row's own copy of every field.
class ZELFields {
public:
    // What the rows of one answer share.
    struct Shared {
        static constexpr std::uint32_t kShared = 0xffffffffu;
        // Per position: its field in `fields`: its column's (its name and
        // sort data), or the whole field where every row has the same
        // (kShared), one for a run of positions that have the same.
        std::vector<ZELField> fields;
        std::vector<std::uint32_t> fieldAt;
        // Per position: kShared, or the index of the row's own cell.
        std::vector<std::uint32_t> cells;
        std::size_t size() const { return fieldAt.size(); }
        const ZELField& column(std::size_t position) const { return fields[fieldAt[position]]; }
        // Each name's positions, in order (`positions[begin, end)`).
        struct Named {
            std::string_view name;
            std::uint32_t begin, end;
        };
        std::vector<Named> named; // sorted by name
        std::vector<std::uint32_t> positions;
        // The names with an upper-case ASCII letter, in lower case, each
        // with its first position (sorted by it).
        struct Folded {
            std::string_view name;
            std::uint32_t first;
        };
        std::vector<Folded> folded;
        std::string foldedTexts;
        // The cells each row holds.
        std::uint32_t cellCount = 0;
        // The answer's record set, where the rows read their cells when
        // they keep no texts (readsRecords), and the whole texts of the
        // cells they keep cut; null when they need neither.
        std::shared_ptr<const ZELRecordCells> records;
        bool readsRecords = false;
        // Fills the indexes from columns (once they are whole).
        void index();
        // What the shape holds beside its fields' texts (names are counted
        // with their columns).
        std::size_t bytes() const;
    };
    // A row's own cells: their texts back to back, and where each ends
    // (with kCut: a text cut where a screen stops showing it).
    struct Cells {
        static constexpr std::uint32_t kCut = 0x80000000u;
        std::string texts;
        std::vector<std::uint32_t> ends;
    };

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = ZELField;
        using difference_type = std::ptrdiff_t;
        using pointer = const ZELField*;
        using reference = const ZELField&;
        const_iterator() = default;
        const_iterator(const ZELFields* fields, std::size_t at) : fields_(fields), at_(at) {}
        reference operator*() const { return (*fields_)[at_]; }
        pointer operator->() const { return &(*fields_)[at_]; }
        reference operator[](difference_type n) const { return (*fields_)[std::size_t(difference_type(at_) + n)]; }
        const_iterator& operator++() { ++at_; return *this; }
        const_iterator operator++(int) { auto was = *this; ++at_; return was; }
        const_iterator& operator--() { --at_; return *this; }
        const_iterator operator--(int) { auto was = *this; --at_; return was; }
        const_iterator& operator+=(difference_type n) { at_ = std::size_t(difference_type(at_) + n); return *this; }
        const_iterator& operator-=(difference_type n) { return *this += -n; }
        friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
        friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
        friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
            return difference_type(a.at_) - difference_type(b.at_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.at_ == b.at_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.at_ <=> b.at_; }

    private:
        const ZELFields* fields_ = nullptr;
        std::size_t at_ = 0;
    };
    using iterator = const_iterator;
    using value_type = ZELField;
    using size_type = std::size_t;

    ZELFields() = default;
    ZELFields(std::vector<ZELField> fields) : own_(std::move(fields)) {}
    ZELFields(std::initializer_list<ZELField> fields) : own_(fields) {}
    // A row of `shared`'s shape with its own cells, read from record
    // `record` of the answer.
    ZELFields(std::shared_ptr<const Shared> shared, Cells cells, std::uint32_t record = 0)
        : shared_(std::move(shared)), cells_(std::move(cells)), record_(record) {}
    // A row of `shared`'s shape reading its cells from record `record` of
    // the shape's record set.
    ZELFields(std::shared_ptr<const Shared> shared, std::uint32_t record)
        : shared_(std::move(shared)), record_(record) {}
    // A copy makes its fields anew as they are read.
    ZELFields(const ZELFields& other)
        : own_(other.own_), shared_(other.shared_), cells_(other.cells_), record_(other.record_) {}
    ZELFields(ZELFields&&) noexcept = default;
    ZELFields& operator=(const ZELFields& other) {
        if (this != &other) *this = ZELFields(other);
        return *this;
    }
    ZELFields& operator=(ZELFields&&) noexcept = default;

    std::size_t size() const { return shared_ ? shared_->size() : own_.size(); }
    bool empty() const { return size() == 0; }
    const ZELField& operator[](std::size_t i) const { return shared_ ? sharedField(i) : own_[i]; }
    const ZELField& at(std::size_t i) const;
    const ZELField& front() const { return (*this)[0]; }
    const ZELField& back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }
    // The first field with this exact name, or null.
    const ZELField* named(std::string_view name) const;
    // The last field with this exact name, or null.
    const ZELField* lastNamed(std::string_view name) const;
    // The first field whose name is this one in any case of its ASCII
    // letters, or null.
    const ZELField* namedIgnoringCase(std::string_view name) const;
    // Calls `each` with every field named one of `names`, in order; a row
    // that shares its shape makes no other field.
    template <class F>
    void forEachNamed(std::initializer_list<std::string_view> names, F each) const {
        auto wanted = [&](const ZELField& f) {
            for (std::string_view n : names)
                if (f.textId.str() == n) return true;
            return false;
        };
        if (!shared_) {
            for (const ZELField& f : own_)
                if (wanted(f)) each(f);
            return;
        }
        for (std::uint32_t position : positionsNamed(names))
            each((*this)[position]);
    }

    // The whole value of `field`, a field of this row: for a text cut where
    // a screen stops showing it, the whole text read from the answer (not
    // kept); else the field's value. For what needs the whole value (a
    // sort, a stock added to a list).
    ZELFieldValue wholeValue(const ZELField& field) const;

    // The field at `i`, to be changed (the row's own copy first).
    ZELField& edit(std::size_t i);
    void push_back(ZELField field);
    template <class... Args>
    ZELField& emplace_back(Args&&... args) {
        ownAll();
        return own_.emplace_back(std::forward<Args>(args)...);
    }
    void reserve(std::size_t count) {
        if (!shared_) own_.reserve(count);
    }
    // The fields the row holds itself.
    std::size_t capacity() const { return own_.capacity(); }
    // Whether the row shares its shape with the other rows of its answer.
    bool sharesTable() const { return shared_ != nullptr; }

private:
    const ZELField& sharedField(std::size_t i) const;
    std::vector<std::uint32_t> positionsNamed(std::initializer_list<std::string_view> names) const;
    void ownAll();

    std::vector<ZELField> own_;
    std::shared_ptr<const Shared> shared_;
    Cells cells_;
    std::uint32_t record_ = 0; // the row's record in its answer's set
    // The fields of cells_ made so far, by position.
    mutable std::unordered_map<std::uint32_t, ZELField> made_;
};

// One quote row: the answer's column descriptors (first row only), its
// fields and its mini intraday points.
class ZELStock {
public:
    std::optional<std::vector<std::shared_ptr<TCRSField>>> fieldDes;
    std::optional<ZELFields> fields;
    std::optional<ZELSimplekmins> simplekmins;

    // The stock the row describes, or nothing without a code or a market.
    std::shared_ptr<stockSelf> toStockSelf() const;

    // First field with this exact name, or null.
    const ZELField* fieldNamed(const std::string& textId) const;
};

// The leading decimal integer of a text (foundation's reader; 0 without one,
// clamped to 32 bits).
inline std::int32_t ZELLeadingInt(const std::string& text) {
    return foundation::text::intValue(text);
}
