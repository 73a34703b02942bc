#include "quote/ZELStock.h"

#include "foundation/Text.h"
#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <unordered_map>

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
        if (!text.empty()) std::memcpy(inside_, text.data(), text.size());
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

void ZELFields::Shared::index() {
    named.clear();
    ownPositions.clear();
    // Each name once (most of a table's names are alike: often all empty).
    std::unordered_map<std::string_view, std::size_t> at;
    for (std::uint32_t position = 0; position < places.size(); ++position) {
        const std::uint32_t place = places[position];
        if (!(place & kInTable)) {
            ownPositions.push_back(position);
            continue;
        }
        const std::string_view name = table[place & ~kInTable].textId.str();
        const auto [it, fresh] = at.try_emplace(name, named.size());
        if (fresh)
            named.push_back({name, position, position});
        else
            named[it->second].last = position;
    }
    std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) { return a.name < b.name; });
    named.shrink_to_fit();
}

std::size_t ZELFields::Shared::bytes() const {
    return sizeof(Shared) + table.capacity() * sizeof(ZELField) + places.capacity() * sizeof(std::uint32_t) +
           named.capacity() * sizeof(Named) + ownPositions.capacity() * sizeof(std::uint32_t);
}

const ZELField& ZELFields::at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("ZELFields::at");
    return (*this)[i];
}

namespace {

// The table's entry of a name, or null.
const ZELFields::Shared::Named* tableEntry(const ZELFields::Shared& shared, std::string_view name) {
    const auto it = std::lower_bound(shared.named.begin(), shared.named.end(), name,
                                     [](const auto& entry, std::string_view n) { return entry.name < n; });
    return it != shared.named.end() && it->name == name ? &*it : nullptr;
}

} // namespace

const ZELField* ZELFields::named(std::string_view name) const {
    std::size_t ownAt = own_.size();
    for (std::size_t k = 0; k < own_.size(); ++k)
        if (own_[k].textId.str() == name) {
            ownAt = k;
            break;
        }
    if (!shared_) return ownAt < own_.size() ? &own_[ownAt] : nullptr;
    // The earlier of the row's own first field of that name and the table's.
    std::size_t position = ownAt < own_.size() ? shared_->ownPositions[ownAt] : size();
    if (const auto* entry = tableEntry(*shared_, name)) position = std::min(position, std::size_t(entry->first));
    return position < size() ? &(*this)[position] : nullptr;
}

const ZELField* ZELFields::lastNamed(std::string_view name) const {
    std::size_t ownAt = own_.size();
    for (std::size_t k = own_.size(); k-- > 0;)
        if (own_[k].textId.str() == name) {
            ownAt = k;
            break;
        }
    if (!shared_) return ownAt < own_.size() ? &own_[ownAt] : nullptr;
    // The later of the row's own last field of that name and the table's.
    std::size_t position = size();
    if (ownAt < own_.size()) position = shared_->ownPositions[ownAt];
    if (const auto* entry = tableEntry(*shared_, name))
        position = position == size() ? entry->last : std::max(position, std::size_t(entry->last));
    return position < size() ? &(*this)[position] : nullptr;
}

void ZELFields::ownAll() {
    if (!shared_) return;
    std::vector<ZELField> all;
    all.reserve(size() + 1);
    for (std::size_t i = 0; i < size(); ++i)
        all.push_back((*this)[i]);
    own_ = std::move(all);
    shared_.reset();
}

ZELField& ZELFields::edit(std::size_t i) {
    ownAll();
    return own_.at(i);
}

void ZELFields::push_back(ZELField field) {
    ownAll();
    own_.push_back(std::move(field));
}

const ZELField* ZELStock::fieldNamed(const std::string& textId) const {
    return fields ? fields->named(textId) : nullptr;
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
