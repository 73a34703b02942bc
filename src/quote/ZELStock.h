#pragma once

#include "foundation/Text.h"
#include "kit/ZELTCRS.h"
#include "quote/ZELSimplekmins.h"
#include "quote/stockSelf.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

    const std::string& str() const;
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
    struct Shared;
    Shared* shared_ = nullptr; // none: the empty name
};

// The value of a quote field: a text or none, read as a
// std::optional<std::string> is (`*value`, `value->size()`, `value_or`,
// `if (value)`), each read giving the text anew. Kept in 16 bytes: a text of
// up to 15 bytes inside, a longer one in a block of its length.
class ZELFieldValue {
public:
    ZELFieldValue() noexcept { none(); }
    ZELFieldValue(std::nullopt_t) noexcept { none(); }
    ZELFieldValue(std::string_view text) { assign(text); }
    ZELFieldValue(const std::string& text) { assign(text); }
    ZELFieldValue(const char* text) { assign(text); }
    ZELFieldValue(const std::optional<std::string>& text);
    ZELFieldValue(const ZELFieldValue& other);
    ZELFieldValue(ZELFieldValue&& other) noexcept;
    ZELFieldValue& operator=(ZELFieldValue other) noexcept;
    ~ZELFieldValue() { release(); }

    bool has_value() const { return tag_ != kNone; }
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
    // The bytes a value keeps beside its 16 (a text of more than 15 bytes).
    std::size_t heapBytes() const { return tag_ == kHeap ? heapSize() : 0; }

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
    static constexpr std::uint8_t kHeap = 0xfe;
    static constexpr std::uint8_t kNone = 0xff;
    void none() noexcept { tag_ = kNone; }
    void assign(std::string_view text);
    void release() noexcept;

    // A longer text: its block's address in the first 8 bytes, its length
    // in the next 4.
    char* heapBlock() const;
    std::uint32_t heapSize() const;

    alignas(8) char inside_[kInside];
    std::uint8_t tag_; // 0..15: the length of a text inside; kHeap; kNone
};
static_assert(sizeof(ZELFieldValue) == 16);

// One field of a quote row.
struct ZELField {
    ZELFieldName textId;
    ZELFieldValue value;
    bool bsort = false;
    std::int32_t sortId = 0;
};
static_assert(sizeof(ZELField) == 32);

// One quote row: the answer's column descriptors (first row only), its
// fields and its mini intraday points.
class ZELStock {
public:
    std::optional<std::vector<std::shared_ptr<TCRSField>>> fieldDes;
    std::optional<std::vector<ZELField>> fields;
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
