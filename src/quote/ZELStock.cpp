#include "quote/ZELStock.h"

#include "foundation/Text.h"
#include <atomic>
#include <cctype>
#include <climits>
#include <cstring>

struct ZELFieldName::Shared {
    std::atomic<std::size_t> refs{1};
    std::string text;
};
ZELFieldName::ZELFieldName(std::string_view name) {
    static_assert(sizeof(Shared) <= kSharedBytes);
    if (!name.empty()) {
        shared_ = new Shared;
        shared_->text.assign(name);
    }
}

ZELFieldName::ZELFieldName(const ZELFieldName& other) noexcept : shared_(other.shared_) {
    if (shared_) shared_->refs.fetch_add(1, std::memory_order_relaxed);
}

ZELFieldName::~ZELFieldName() {
    if (shared_ && shared_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete shared_;
}

const std::string& ZELFieldName::str() const {
    static const std::string empty;
    return shared_ ? shared_->text : empty;
}

ZELFieldValue::ZELFieldValue(const std::optional<std::string>& text) {
    if (text)
        assign(*text);
    else
        none();
}

ZELFieldValue::ZELFieldValue(const ZELFieldValue& other) {
    if (other.tag_ == kHeap)
        assign(other.view());
    else
        std::memcpy(static_cast<void*>(this), &other, sizeof *this);
}

ZELFieldValue::ZELFieldValue(ZELFieldValue&& other) noexcept {
    std::memcpy(static_cast<void*>(this), &other, sizeof *this);
    other.none();
}

ZELFieldValue& ZELFieldValue::operator=(ZELFieldValue other) noexcept {
    release();
    std::memcpy(static_cast<void*>(this), &other, sizeof *this);
    other.none();
    return *this;
}

void ZELFieldValue::reset() noexcept {
    release();
    none();
}

std::string_view ZELFieldValue::view() const {
    if (tag_ == kHeap) return {heapBlock(), heapSize()};
    if (tag_ <= kInside) return {inside_, tag_};
    return {};
}

void ZELFieldValue::assign(std::string_view text) {
    if (text.size() <= kInside) {
        std::memcpy(inside_, text.data(), text.size());
        tag_ = std::uint8_t(text.size());
        return;
    }
    char* block = new char[text.size()];
    std::memcpy(block, text.data(), text.size());
    const auto size = std::uint32_t(text.size());
    std::memcpy(inside_, &block, sizeof block);
    std::memcpy(inside_ + sizeof block, &size, sizeof size);
    tag_ = kHeap;
}

char* ZELFieldValue::heapBlock() const {
    char* block;
    std::memcpy(&block, inside_, sizeof block);
    return block;
}

std::uint32_t ZELFieldValue::heapSize() const {
    std::uint32_t size;
    std::memcpy(&size, inside_ + sizeof(char*), sizeof size);
    return size;
}

void ZELFieldValue::release() noexcept {
    if (tag_ == kHeap) delete[] heapBlock();
}

const ZELField* ZELStock::fieldNamed(const std::string& textId) const {
    if (!fields) return nullptr;
    for (const auto& f : *fields)
        if (f.textId == textId) return &f;
    return nullptr;
}

std::shared_ptr<stockSelf> ZELStock::toStockSelf() const {
    if (!fields) return nullptr;
    std::string code; // empty: no code
    const ZELField* codeField = nullptr;
    std::optional<std::string> name;
    std::int32_t market = 0;
    std::int32_t classId = 0;
    for (const auto& f : *fields) {
        if (f.textId == "code") {
            codeField = &f;
            if (!f.value) {
                code.clear();
                market = 0;
            } else if (auto dot = f.value->find('.'); dot != std::string::npos) {
                code = f.value->substr(0, dot);
                market = foundation::text::intValue(f.value->substr(dot + 1));
            } else {
                code = *f.value;
            }
        } else if (f.textId == "name") {
            name = f.value;
        } else if (f.textId == "exchid" || f.textId == "market") {
            market = foundation::text::intValue(f.value.value_or(""));
        } else if (f.textId == "classid") {
            classId = foundation::text::intValue(f.value.value_or(""));
        }
    }
    // A sector's code carries "BK" in front; a value that also names the
    // market ("BK0001.99") gives its code part only ("0001").
    if (codeField && market == 99) {
        const std::string whole = codeField->value.value_or("");
        const std::string part = whole.substr(0, whole.find('.'));
        code = part.size() > 2 ? part.substr(2) : "";
    }
    if (code.empty() || market <= 0) return nullptr;
    return stockSelf::stockSelfWithCode(code, market, classId, name);
}
