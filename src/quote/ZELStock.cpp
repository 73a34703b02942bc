/*
 * Implements quote rows that hold repeated data once: names and long values sit in counted blocks,
 * and the rows of one answer point to a common shape. The shape's index() has to run once its
 * columns are whole, because name lookups search its sorted tables. A lookup yields a position,
 * and sharedField then builds that field on first read and keeps it in made_. push_back and edit
 * first call ownAll, which turns the row into plain fields and lets go of the shape.
 */
#include "quote/ZELStock.h"

#include "foundation/Text.h"
#include "quote/ZELRecordCells.h"
#include <algorithm>
#include <atomic>
#include <cctype>
#include <climits>
#include <cstring>
#include <new>
#include <stdexcept>
#include <unordered_map>

ZELFieldName::ZELFieldName(std::string_view name) {
    static_assert(sizeof(Shared) <= kSharedBytes);
    // An empty name allocates nothing; a null shared_ reads as the empty text.
    if (!name.empty()) {
        shared_ = new Shared;
        shared_->text.assign(name);
    }
}

ZELFieldName::ZELFieldName(const ZELFieldName& other) noexcept : shared_(other.shared_) {
    // Relaxed is enough, since the source name already keeps the block alive.
    if (shared_) shared_->refs.fetch_add(1, std::memory_order_relaxed);
}

ZELFieldName::~ZELFieldName() {
    // The last holder deletes; acquire-release makes the other threads' earlier use of the block
    // visible before it goes.
    if (shared_ && shared_->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete shared_;
}


ZELFieldValue::ZELFieldValue(const std::optional<std::string>& text) {
    if (text)
        assign(*text);
    else
        none();
}

namespace {

// The count fills the first 8 bytes of a block, with the text right behind it.
std::atomic<std::uint64_t>& countOf(char* block) {
    return *reinterpret_cast<std::atomic<std::uint64_t>*>(block);
}

} // namespace

ZELFieldValue::ZELFieldValue(const ZELFieldValue& other) {
    // Copies the 16 bytes as they are, for a text inside and a block's address alike; only a block
    // then needs one more holder counted.
    std::memcpy(static_cast<void*>(this), &other, sizeof *this);
    if (inBlock()) countOf(heapBlock()).fetch_add(1, std::memory_order_relaxed);
}

// The argument is already a copy or a moved value, so assigning a value to itself keeps its block
// alive through release().
ZELFieldValue& ZELFieldValue::operator=(ZELFieldValue other) noexcept {
    release();
    std::memcpy(static_cast<void*>(this), &other, sizeof *this);
    // The bytes, and with them the hold on the block, now belong to this value; without this the
    // argument's destructor would drop the count a second time.
    other.none();
    return *this;
}

void ZELFieldValue::reset() noexcept {
    release();
    none();
}

// The view points into this object for a short text and into the block for a long one, so it must
// not outlive the value.
std::string_view ZELFieldValue::view() const {
    if (inBlock()) return {heapBlock() + kBlockHead, heapSize()};
    if (tag_ <= kInside) return {inside_, tag_};
    return {};
}

// Overwrites the bytes without releasing a block held before, so it may run only on a value that
// holds none, as in the constructors and cutText. A text of 15 bytes stays inside with tag 15; one
// of 16 bytes takes a block of 8 + 16 = 24 bytes. An empty text gets tag 0 and so stays distinct
// from none.
void ZELFieldValue::assign(std::string_view text, bool cut) {
    if (text.size() <= kInside && !cut) {
        if (!text.empty()) std::memcpy(inside_, text.data(), text.size());
        tag_ = std::uint8_t(text.size());
        return;
    }
    static_assert(sizeof(std::atomic<std::uint64_t>) == kBlockHead);
    char* block = static_cast<char*>(::operator new(kBlockHead + text.size()));
    new (block) std::atomic<std::uint64_t>(1);
    std::memcpy(block + kBlockHead, text.data(), text.size());
    const auto size = std::uint32_t(text.size());
    std::memcpy(inside_, &block, sizeof block);
    std::memcpy(inside_ + sizeof block, &size, sizeof size);
    tag_ = cut ? kCut : kHeap;
}

// The address is copied out bytewise because inside_ is a char array, not a pointer object.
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

// Leaves the tag and address in place, so the caller must overwrite them at once or be ending the
// value's life.
void ZELFieldValue::release() noexcept {
    if (!inBlock()) return;
    char* block = heapBlock();
    if (countOf(block).fetch_sub(1, std::memory_order_acq_rel) == 1)
        ::operator delete(block);
}

namespace {

// Folds ASCII letters only, whatever the locale, so bytes of multi-byte characters pass unchanged.
char foldedChar(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool hasUpper(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (foldedChar(a[i]) != foldedChar(b[i])) return false;
    return true;
}

} // namespace

void ZELFields::Shared::index() {
    named.clear();
    positions.clear();
    folded.clear();
    foldedTexts.clear();
    // Each name once (most of a shape's names may be alike: often all
    // empty), then its positions in order.
    std::unordered_map<std::string_view, std::uint32_t> at;
    std::vector<std::uint32_t> nameOf(size());
    for (std::uint32_t position = 0; position < size(); ++position) {
        const ZELFieldName& textId = column(position).textId;
        // A run of one name (columns without a name, as a rule) is looked
        // up once.
        if (position > 0 && textId == column(position - 1).textId) {
            nameOf[position] = nameOf[position - 1];
            // Until the ranges are laid out below, end serves as the count of the name's
            // positions.
            ++named[nameOf[position]].end;
            continue;
        }
        const std::string_view name = textId.str();
        const auto [it, fresh] = at.try_emplace(name, std::uint32_t(named.size()));
        if (fresh) named.push_back({name, 0, 0});
        nameOf[position] = it->second;
        ++named[it->second].end;
    }
    at = {};
    // Turns counts into ranges. For the names A, B, A the counts are 2 and 1, so A begins at 0 and
    // B at 2; the fill below then gives positions 0, 2, 1 and moves the ends to 2 and 3.
    std::uint32_t begin = 0;
    for (Named& entry : named) {
        const std::uint32_t count = entry.end;
        entry.begin = entry.end = begin;
        begin += count;
    }
    positions.resize(size());
    for (std::uint32_t position = 0; position < size(); ++position)
        positions[named[nameOf[position]].end++] = position;
    // Sorting has to wait until positions is filled, because nameOf numbers the entries in the
    // order they were first met.
    std::sort(named.begin(), named.end(), [](const Named& a, const Named& b) { return a.name < b.name; });
    named.shrink_to_fit();
    // The names in lower case, for the lookups that ignore it.
    std::size_t foldedBytes = 0, foldedCount = 0;
    for (const Named& entry : named)
        if (hasUpper(entry.name)) {
            foldedBytes += entry.name.size();
            ++foldedCount;
        }
    // The folded names are views into this text, so it gets its full size first; growing later
    // would move it from under them.
    foldedTexts.reserve(foldedBytes);
    folded.reserve(foldedCount);
    for (const Named& entry : named) {
        if (!hasUpper(entry.name)) continue;
        const std::size_t start = foldedTexts.size();
        for (char c : entry.name)
            foldedTexts.push_back(foldedChar(c));
        folded.push_back({std::string_view(foldedTexts).substr(start, entry.name.size()), positions[entry.begin]});
    }
    // Ties go by position, so a search that lands on the first of several equal names finds the
    // earliest column.
    std::sort(folded.begin(), folded.end(), [](const Folded& a, const Folded& b) {
        return a.name != b.name ? a.name < b.name : a.first < b.first;
    });
}

// Counts capacities rather than sizes, so room reserved but unused is included.
std::size_t ZELFields::Shared::bytes() const {
    return sizeof(Shared) + fields.capacity() * sizeof(ZELField) +
           (fieldAt.capacity() + cells.capacity()) * sizeof(std::uint32_t) +
           named.capacity() * sizeof(Named) + positions.capacity() * sizeof(std::uint32_t) +
           folded.capacity() * sizeof(Folded) + foldedTexts.capacity();
}

const ZELField& ZELFields::at(std::size_t i) const {
    if (i >= size()) throw std::out_of_range("ZELFields::at");
    return (*this)[i];
}

const ZELField& ZELFields::sharedField(std::size_t i) const {
    const ZELField& column = shared_->column(i);
    const std::uint32_t cell = shared_->cells[i];
    // Such a field is the same in every row, so it is handed out straight from the shape and takes
    // no entry in made_.
    if (cell == Shared::kShared) return column;
    // References into an unordered_map survive later insertions, which lets callers keep a field
    // while others are being made.
    const auto [it, fresh] = made_.try_emplace(std::uint32_t(i));
    if (fresh && shared_->readsRecords) {
        it->second = ZELField{column.textId, shared_->records->value(record_, cell), column.bsort, column.sortId};
    } else if (fresh) {
        // A cell starts where the one before it ends, with the cut bit masked off. With ends 5 and
        // 12, cell 1 is the 7 bytes from 5 on.
        const std::uint32_t begin = cell == 0 ? 0 : cells_.ends[cell - 1] & ~Cells::kCut;
        const std::uint32_t end = cells_.ends[cell];
        const std::string_view text(cells_.texts.data() + begin, (end & ~Cells::kCut) - begin);
        it->second = ZELField{column.textId, end & Cells::kCut ? ZELFieldValue::cutText(text) : ZELFieldValue(text),
                              column.bsort, column.sortId};
    }
    return it->second;
}

ZELFieldValue ZELFields::wholeValue(const ZELField& field) const {
    if (!field.value.cut() || !shared_ || !shared_->records) return field.value;
    // The field is recognised by its address in made_, which gives the position and so the cell to
    // read; a copy of a field is not found and keeps its cut text.
    for (const auto& [position, made] : made_)
        if (&made == &field) return shared_->records->whole(record_, shared_->cells[position]);
    return field.value;
}

namespace {

// The shape's entry of a name, or null.
const ZELFields::Shared::Named* entryNamed(const ZELFields::Shared& shared, std::string_view name) {
    // Relies on index() having sorted the entries by name.
    const auto it = std::lower_bound(shared.named.begin(), shared.named.end(), name,
                                     [](const auto& entry, std::string_view n) { return entry.name < n; });
    return it != shared.named.end() && it->name == name ? &*it : nullptr;
}

} // namespace

// Needs a shared shape; forEachNamed calls it only then.
std::vector<std::uint32_t> ZELFields::positionsNamed(std::initializer_list<std::string_view> names) const {
    std::vector<std::uint32_t> found;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const std::string_view name = names.begin()[k];
        // A name given twice is visited once.
        if (std::find(names.begin(), names.begin() + k, name) != names.begin() + k) continue;
        if (const auto* entry = entryNamed(*shared_, name))
            found.insert(found.end(), shared_->positions.begin() + entry->begin,
                         shared_->positions.begin() + entry->end);
    }
    // Ranges were gathered name by name; sorting restores the row's own order, which callers that
    // let a later field override an earlier one depend on.
    std::sort(found.begin(), found.end());
    return found;
}

const ZELField* ZELFields::named(std::string_view name) const {
    if (!shared_) {
        for (const ZELField& f : own_)
            if (f.textId.str() == name) return &f;
        return nullptr;
    }
    const auto* entry = entryNamed(*shared_, name);
    return entry ? &(*this)[shared_->positions[entry->begin]] : nullptr;
}

const ZELField* ZELFields::lastNamed(std::string_view name) const {
    if (!shared_) {
        for (std::size_t k = own_.size(); k-- > 0;)
            if (own_[k].textId.str() == name) return &own_[k];
        return nullptr;
    }
    const auto* entry = entryNamed(*shared_, name);
    // A name's positions ascend, so the last one sits just before end.
    return entry ? &(*this)[shared_->positions[entry->end - 1]] : nullptr;
}

const ZELField* ZELFields::namedIgnoringCase(std::string_view name) const {
    if (!shared_) {
        for (const ZELField& f : own_)
            if (equalIgnoringCase(f.textId.str(), name)) return &f;
        return nullptr;
    }
    // A name with no upper-case letter matches only as it is in lower
    // case; the others are found by their lower case.
    std::string lower(name);
    for (char& c : lower)
        c = foldedChar(c);
    // size() stands for not found. With "Code" at 2 and "code" at 5, the exact search gives 5, the
    // folded one 2, and the smaller wins.
    std::size_t position = size();
    if (const auto* entry = entryNamed(*shared_, lower)) position = shared_->positions[entry->begin];
    const auto& folded = shared_->folded;
    const auto it = std::lower_bound(folded.begin(), folded.end(), std::string_view(lower),
                                     [](const Shared::Folded& f, std::string_view n) { return f.name < n; });
    if (it != folded.end() && it->name == lower) position = std::min(position, std::size_t(it->first));
    return position < size() ? &(*this)[position] : nullptr;
}

// After this, references to fields made earlier are invalid, and cut texts have been replaced by
// whole ones where the record set is there to read them.
void ZELFields::ownAll() {
    if (!shared_) return;
    std::vector<ZELField> all;
    // Leaves room for the one field that push_back is about to add.
    all.reserve(size() + 1);
    for (std::size_t i = 0; i < size(); ++i) {
        all.push_back((*this)[i]);
        all.back().value = wholeValue((*this)[i]);
    }
    own_ = std::move(all);
    made_.clear();
    cells_ = {};
    // Dropped last, since size(), operator[] and wholeValue all read through the shape.
    shared_.reset();
}

ZELField& ZELFields::edit(std::size_t i) {
    ownAll();
    return own_.at(i);
}

// Taking the field by value lets a caller pass one of this row's own, which ownAll would otherwise
// destroy first.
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
    std::optional<std::string> codeText; // the code field's value, once one is seen
    std::optional<std::string> name;
    std::int32_t market = 0;
    std::int32_t classId = 0;
    // Fields arrive in row order and the later one wins: a code "600000.1" sets market 1, and a
    // market column after it replaces that.
    fields->forEachNamed({"code", "name", "exchid", "market", "classid"}, [&](const ZELField& f) {
        // The stock goes to lists and requests: its whole texts.
        const std::optional<std::string> value = f.value.cut() ? fields->wholeValue(f) : f.value;
        if (f.textId == "code") {
            codeText = value.value_or("");
            // A code field without a value also wipes the market found so far.
            if (!value) {
                code.clear();
                market = 0;
            } else if (auto dot = value->find('.'); dot != std::string::npos) {
                code = value->substr(0, dot);
                market = foundation::text::intValue(value->substr(dot + 1));
            } else {
                code = *value;
            }
        } else if (f.textId == "name") {
            name = value;
        } else if (f.textId == "exchid" || f.textId == "market") {
            market = foundation::text::intValue(value.value_or(""));
        } else if (f.textId == "classid") {
            classId = foundation::text::intValue(value.value_or(""));
        }
    });
    // A sector's code carries "BK" in front; a value that also names the
    // market ("BK0001.99") gives its code part only ("0001").
    if (codeText && market == 99) {
        // Cuts from the field's text, not from code: "BK0001" gives "0001", and a text of two
        // characters or fewer gives no code, hence no stock.
        const std::string part = codeText->substr(0, codeText->find('.'));
        code = part.size() > 2 ? part.substr(2) : "";
    }
    if (code.empty() || market <= 0) return nullptr;
    return stockSelf::stockSelfWithCode(code, market, classId, name);
}
