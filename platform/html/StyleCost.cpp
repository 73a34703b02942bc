/*
 * Estimates how much work a style engine does to match style rules to an element, without running
 * one. addSheet() strips comments and reads the rules; each selector is cut into parts kept in
 * shared flat arrays and filed in one bucket by its last part. style() takes the path from the
 * outermost element to the one being styled, looks up the buckets that could fit it, and lets
 * trySelector() count tries along the path. Names are compared as numbers from name(), so elements
 * must be numbered by the same object. Sums stop at kSaturated instead of wrapping, and style()
 * counts just the sheets added before it is called.
 */
#include "html/StyleCost.h"

#include <algorithm>

#include "html/Characters.h"
#include "html/StyleSheetText.h"

namespace html {

namespace {

// Low enough that the sum of two capped values, at most 2^51, fits easily in 64 bits.
constexpr std::uint64_t kSaturated = std::uint64_t(1) << 50;

std::uint64_t add(std::uint64_t a, std::uint64_t b) {
    return std::min(a + b, kSaturated); // both at most kSaturated: no overflow
}

std::uint64_t times(std::uint64_t a, std::uint64_t b) {
    // Zero is dealt with first because the next line divides by b. That line tests before
    // multiplying: for a = 2^30 and b = 2^21, kSaturated / b is 2^29, a is larger, and the cap is
    // returned instead of 2^51.
    if (a == 0 || b == 0) return 0;
    return a > kSaturated / b ? kSaturated : a * b;
}

bool isNameChar(char c) {
    // Bytes from 0x80 up count as name characters, so names in UTF-8 stay whole.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back()))
        s.remove_suffix(1);
    return s;
}

// Where the first of two characters is, from `from` (a loop, where
// find_first_of calls memchr for every byte).
std::size_t findEither(std::string_view text, char a, char b, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at)
        if (text[at] == a || text[at] == b) return at;
    return std::string_view::npos;
}

// Past the bracket that closes the one at `open` ("(" or "["), or the end.
std::size_t pastClosing(std::string_view text, std::size_t open) {
    // text[open] must be one of the two opening brackets. Only brackets of that kind are counted,
    // so nested ones pair up: from the first "(" of "(:is(a))" the depth goes 1, 2, 1, 0, and the
    // result is just past the last ")".
    const char opening = text[open], closing = opening == '(' ? ')' : ']';
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == opening) ++depth;
        if (text[i] == closing && --depth == 0) return i + 1;
    }
    return text.size();
}

// A name at `at` (escapes taken as they are), lower case; `at` moves past it
// (past a backslash at the end too).
std::string readName(std::string_view text, std::size_t& at) {
    std::string out;
    while (at < text.size()) {
        if (text[at] == '\\') {
            // The escaped character joins the name whatever it is, so "sm\:Flex" reads as
            // "sm:flex" and its colon does not start a pseudo-class.
            if (at + 1 < text.size()) out += lowered(text[at + 1]);
            at = std::min(at + 2, text.size());
        } else if (isNameChar(text[at])) {
            out += lowered(text[at++]);
        } else {
            break;
        }
    }
    return out;
}

} // namespace

// Gives equal names, ignoring case, the same number. Numbers start at 1, which leaves 0 to mean
// "no tag" or "no id" in parts, elements and buckets. If "div" is the first name seen it gets 1,
// and "DIV" gets 1 again.
std::uint32_t StyleCost::name(std::string_view text) {
    nameKey_.assign(text);
    for (char& c : nameKey_)
        c = lowered(c);
    if (const auto it = names_.find(nameKey_); it != names_.end()) return it->second;
    const auto id = std::uint32_t(names_.size() + 1);
    names_.emplace(nameKey_, id);
    return id;
}

// Replaces out with the numbers of the class names in an attribute value. Sorting serves the
// binary search in fits(), and removing duplicates keeps style() from trying a class's bucket
// twice. With "b" numbered 1 and "a" numbered 2, "b a b" gives 1, 2.
void StyleCost::classesOf(std::string_view value, std::vector<std::uint32_t>& out) {
    out.clear();
    for (std::size_t at = 0; at < value.size();) {
        while (at < value.size() && isSpace(value[at]))
            ++at;
        const std::size_t from = at;
        while (at < value.size() && !isSpace(value[at]))
            ++at;
        if (at > from) out.push_back(name(value.substr(from, at - from)));
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

// Sums up what a declaration block would cost each element it applies to. The numbers of its font
// declarations are appended to fonts, so the caller finds them from the size fonts had before the
// call.
StyleCost::Block StyleCost::readBlock(std::string_view block, std::vector<std::uint32_t>& fonts) {
    Block read;
    std::string property; // of each declaration, trimmed, in lower case
    // The end of the block works as a last semicolon. For "color:red", find() gives npos, end
    // becomes 9 and at becomes 10, which ends the loop. The empty piece after a closing semicolon
    // has no colon and is skipped.
    for (std::size_t at = 0; at <= block.size();) {
        const std::size_t end = std::min(block.find(';', at), block.size());
        const std::string_view declaration = block.substr(at, end - at);
        at = end + 1;
        const std::size_t colon = declaration.find(':');
        if (colon == std::string_view::npos) continue;
        property.assign(trimmed(declaration.substr(0, colon)));
        for (char& c : property)
            c = lowered(c);
        const std::string_view value = declaration.substr(colon + 1);

        // A shorthand sets several properties at once, so it adds a set weight in place of one.
        if (oneOf(property, {"border", "border-top", "border-right", "border-bottom", "border-left",
                             "background", "font", "border-radius"}))
            read.declarations += kWideShorthand;
        else if (oneOf(property, {"margin", "padding", "border-width", "border-style", "border-color",
                                  "list-style", "border-spacing"}))
            read.declarations += kBoxShorthand;
        else
            ++read.declarations;

        if (property == "display") {
            std::string shown(value);
            for (char& c : shown)
                c = lowered(c);
            // table, inline-table; table-cell; table-row, table-row-group...
            if (shown.find("table") != std::string::npos) {
                // "cell" is looked for first because "table-cell" also contains "table-".
                // "inline-table" contains neither and counts as a table.
                const TableRole found = shown.find("cell") != std::string::npos     ? TableRole::Cell
                                        : shown.find("table-") != std::string::npos ? TableRole::Part
                                                                                    : TableRole::Table;
                // Where a block has several display declarations, the highest role in the order of
                // the enumerators is kept, not the last one written.
                read.table = std::max(read.table, found);
            }
        }

        // For properties that descendants inherit, the length of the whole declaration is added,
        // name included: "color:red" adds 9.
        if (oneOf(property, {"border-collapse",  "border-spacing",      "caption-side",    "color",
                             "cursor",           "direction",           "empty-cells",     "font",
                             "font-family",      "font-size",           "font-style",      "font-variant",
                             "font-weight",      "letter-spacing",      "line-height",     "list-style",
                             "list-style-image", "list-style-position", "list-style-type", "quotes",
                             "text-align",       "text-indent",         "text-transform",  "visibility",
                             "white-space",      "word-spacing"}))
            read.inheritedBytes += std::uint32_t(declaration.size());

        // Property and value together make one name, so the same declaration in different rules
        // gets the same number. "Font-Size: 12PX" is filed as "font-size:12px".
        if (oneOf(property, {"font", "font-family", "font-size", "font-weight", "font-style", "font-variant",
                             "text-decoration"}))
            fonts.push_back(name(property + ":" + std::string(trimmed(value))));

        // The length of the value in bytes stands for the number of generated pieces.
        if (property.find("content") != std::string::npos)
            read.generatedPieces += std::uint32_t(value.size());
    }
    return read;
}

// Comments go first, so that a brace or semicolon inside one cannot split a rule. The stripped
// text can be dropped afterwards, since what is kept of it is numbers, not views.
void StyleCost::addSheet(std::string_view css, std::size_t maxParts) {
    const std::string text = withoutComments(css);
    readRules(text, maxParts);
}

// Walks the sheet from rule to rule, reading rules inside at-rule blocks like those outside. A
// last rule without its closing brace ends the reading and is not added.
void StyleCost::readRules(std::string_view css, std::size_t maxParts) {
    std::size_t at = 0;
    std::uint64_t nesting = 0; // at-rule blocks open
    // Each move charges the bytes passed once for each open at-rule block, so the order of moving
    // and changing nesting matters. In "@media x{a{b:c}}" the 9 bytes of the opening cost nothing,
    // the rule costs 6 and the closing brace 1, since it is passed before nesting drops.
    const auto moveTo = [&](std::size_t to) {
        nestedBytes_ = add(nestedBytes_, times(nesting, to - at));
        at = to;
    };
    // Parts are added one at a time and the loops here and below use the same test, so parts_
    // stops growing at maxParts + 1. A count above maxParts thus shows that the limit was passed.
    // The count runs on over all sheets.
    while (at < css.size() && parts_.size() <= maxParts) {
        std::size_t next = at;
        while (next < css.size() && isSpace(css[next]))
            ++next;
        moveTo(next);
        if (at >= css.size()) break;
        if (css[at] == '@') {
            const std::size_t stop = findEither(css, '{', ';', at);
            if (stop == std::string_view::npos) break;
            moveTo(stop + 1);
            // @import, @charset: nothing to try on elements. Rules inside
            // @media (and other conditional blocks) are read as rules: the
            // conditions are not followed.
            if (css[stop] == '{') ++nesting;
            continue;
        }
        // Whichever brace comes first decides. Declarations directly inside an at-rule, as in
        // @font-face, reach "}" before any "{" and so are passed over without becoming a rule.
        const std::size_t open = findEither(css, '{', '}', at);
        if (open == std::string_view::npos) break;
        if (css[open] == '}') {
            // The end of an at-rule's block, or a stray "}".
            moveTo(open + 1);
            if (nesting > 0) --nesting;
            continue;
        }
        const std::size_t close = css.find('}', open);
        if (close == std::string_view::npos) break;
        addRule(css.substr(at, open - at), css.substr(open + 1, close - open - 1), maxParts);
        moveTo(close + 1);
    }
}

// Reads the block once and uses the result as a template: addSelector() copies it for each
// selector in the list, and the copies share one range of fonts_.
void StyleCost::addRule(std::string_view selectors, std::string_view block, std::size_t maxParts) {
    Selector rule;
    rule.fontsFrom = std::uint32_t(fonts_.size());
    const Block read = readBlock(block, fonts_);
    rule.fontCount = std::uint32_t(fonts_.size() - rule.fontsFrom);
    rule.declarations = read.declarations;
    rule.declarationBytes = std::uint32_t(block.size());
    rule.inheritedBytes = read.inheritedBytes;
    rule.table = read.table;
    rule.generatedPieces = read.generatedPieces;
    // Selectors are split at commas outside brackets.
    std::size_t from = 0;
    // i runs up to the size itself, so that the end closes the last selector as a comma would.
    // ":is(a,b),p" gives ":is(a,b)" and "p".
    for (std::size_t i = 0; i <= selectors.size() && parts_.size() <= maxParts; ++i) {
        if (i < selectors.size() && (selectors[i] == '(' || selectors[i] == '[')) {
            // One less than the position past the bracket, because the loop adds one before it
            // looks again.
            i = pastClosing(selectors, i) - 1;
            continue;
        }
        if (i < selectors.size() && selectors[i] != ',') continue;
        addSelector(selectors.substr(from, i - from), rule, maxParts);
        from = i + 1;
    }
}

// Cuts a selector into parts, stores it and files it in a bucket. Text that yields no part, such
// as the empty piece in "a,,b", stores no selector and returns false.
bool StyleCost::addSelector(std::string_view text, const Selector& rule, std::size_t maxParts) {
    Selector selector = rule;
    selector.partsFrom = std::uint32_t(parts_.size());
    // A combinator is kept with the part on its right, because matching goes from right to left.
    // In "ul > li" the li part holds Child, and the ul part keeps the default, Descendant. A space
    // leaves a combinator already read in place.
    Combinator combinator = Combinator::Descendant;
    // Read no further than the parts the caller allows: a selector may be
    // the whole of a page.
    for (std::size_t at = 0; at < text.size() && parts_.size() <= maxParts;) {
        const char c = text[at];
        if (isSpace(c)) {
            ++at;
            continue;
        }
        if (c == '>' || c == '+' || c == '~') {
            combinator = c == '>' ? Combinator::Child : c == '+' ? Combinator::Adjacent : Combinator::Sibling;
            ++at;
            continue;
        }
        Part part;
        part.combinator = combinator;
        combinator = Combinator::Descendant;
        part.classesFrom = std::uint32_t(classes_.size());
        while (at < text.size() && !isSpace(text[at]) && text[at] != '>' && text[at] != '+' &&
               text[at] != '~') {
            const char k = text[at];
            if (k == '#' || k == '.') {
                ++at;
                const std::uint32_t id = name(readName(text, at));
                ++part.conditions;
                if (k == '#') {
                    // With two ids in one part the later one is kept for matching, while both
                    // count as conditions.
                    part.id = id;
                    ++part.valueConditions;
                } else {
                    classes_.push_back(id);
                    ++part.classCount;
                    ++part.classConditions;
                }
            } else if (k == '[') {
                const std::size_t close = pastClosing(text, at);
                ++part.conditions;
                // "[href]" counts as a condition alone; "[href=x]" also counts as one that reads
                // the attribute's value.
                if (text.substr(at, close - at).find('=') != std::string_view::npos) ++part.valueConditions;
                at = close;
            } else if (k == '(') {
                at = pastClosing(text, at);
            } else if (k == ':') {
                // Takes one colon or two, so ":before" and "::before" are read alike.
                at += at + 1 < text.size() && text[at + 1] == ':' ? 2 : 1;
                const std::string pseudo = readName(text, at);
                ++part.conditions;
                if (at < text.size() && text[at] == '(') {
                    // The engine reads an argument each time it tries it, and
                    // one inside it again when it tries that.
                    const std::size_t close = pastClosing(text, at);
                    std::uint64_t depth = 0;
                    for (std::size_t i = at; i < close; ++i) {
                        const char a = text[i];
                        if (a == '(') ++depth;
                        // Adds the depth for each byte, so nested arguments weigh more. "(.a)"
                        // adds 4; "(:is(a))" adds 11, as the inner "(a)" counts twice. The closing
                        // bracket is added before depth drops, and depth cannot go below zero
                        // because close lies just past the matching bracket.
                        part.argumentBytes += depth;
                        if (a == ')') --depth;
                        if (a == '.' || a == '#' || a == '[' || a == ':') ++part.conditions;
                        if (a == '.') ++part.classConditions;
                        if (a == '#' || a == '[') ++part.valueConditions;
                    }
                    at = close;
                }
                if (pseudo == "before" || pseudo == "after") {
                    selector.generates = true;
                } else if (pseudo.find("-of-type") != std::string::npos) {
                    part.walk = kOfTypeWalk;
                    selector.pseudoClasses = true;
                } else if (pseudo.find("-child") != std::string::npos) {
                    // The maximum keeps a larger walk that an earlier "-of-type" on the same part
                    // has set.
                    part.walk = std::max<std::uint8_t>(part.walk, 1);
                    selector.pseudoClasses = true;
                } else {
                    // Every other pseudo-class lands here, :not() and :is() as well as :hover, and
                    // makes trySelector() double its counts.
                    selector.states = true;
                    selector.pseudoClasses = true;
                }
            } else if (isNameChar(k) || k == '\\') {
                part.tag = name(readName(text, at));
            } else {
                // The tag stays 0, which fits() accepts for any element.
                ++at; // "*" and what is not understood: fits anything
            }
        }
        parts_.push_back(part);
    }
    selector.partCount = std::uint32_t(parts_.size() - selector.partsFrom);
    if (selector.partCount == 0) return false;
    const auto index = std::uint32_t(selectors_.size());
    selectors_.push_back(selector);
    const Part& right = parts_.back();
    // These sums are kept per tag, with 0 for no tag, so that style() can charge the first try of
    // all these selectors in one step instead of visiting each.
    LastParts& last = lastParts_[right.tag];
    // The first condition is left out, here and in tryPart(); the two must agree.
    last.conditions += right.conditions > 0 ? right.conditions - 1 : 0;
    last.classConditions += right.classConditions;
    last.valueConditions += right.valueConditions;
    // Each selector goes into exactly one bucket, chosen in the order id, first class, tag, none.
    // "p.note" is filed under "note" alone, so an element without that class never reaches it;
    // fits() checks the tag later.
    if (right.id != 0)
        byId_[right.id].push_back(index);
    else if (right.classCount > 0)
        byClass_[classes_[right.classesFrom]].push_back(index);
    else if (right.tag != 0)
        byTag_[right.tag].push_back(index);
    else
        universal_.push_back(index);
    return true;
}

bool StyleCost::fits(const Part& part, const Element& element) const {
    if (part.tag != 0 && part.tag != element.tag) return false;
    if (part.id != 0 && part.id != element.id) return false;
    for (std::uint32_t i = 0; i < part.classCount; ++i)
        if (!std::binary_search(element.classes.begin(), element.classes.end(),
                                classes_[part.classesFrom + i]))
            return false;
    return true;
}

// Adds the cost of trying one part calls times. With 10 calls, 3 conditions of which one is a
// class condition, and 40 class bytes, it adds 20 conditions and 400 attribute bytes.
void StyleCost::tryPart(const Part& part, std::uint64_t classBytes, std::uint64_t attributeBytes,
                        std::uint64_t calls, Cost& cost) const {
    cost.conditions = add(cost.conditions, times(calls, part.conditions > 0 ? part.conditions - 1 : 0));
    const std::uint64_t looked =
        add(times(part.classConditions, classBytes), times(part.valueConditions, attributeBytes));
    cost.attributeBytes = add(cost.attributeBytes, times(calls, looked));
    cost.argumentBytes = add(cost.argumentBytes, times(calls, std::min(part.argumentBytes, kSaturated)));
}

// path runs from the outermost element to the one being styled, which is last. walks needs an
// entry for each element of path, because trySelector() adds to it by the same index.
StyleCost::Cost StyleCost::style(const std::vector<Element>& path, std::vector<std::uint64_t>& walks) {
    Cost cost;
    if (selectors_.empty() || path.empty()) return cost;
    const Element& element = path.back();
    // The largest sizes seen so far stand in for siblings, whose attributes are not known in
    // trySelector(). The estimate thus depends on which elements were styled before.
    mostClassBytes_ = std::max(mostClassBytes_, element.classBytes);
    mostAttributeBytes_ = std::max(mostAttributeBytes_, element.attributeBytes);
    // The last part of every selector without a tag, or with the element's,
    // is tried on it.
    for (const std::uint32_t tag : {std::uint32_t(0), element.tag}) {
        const auto it = lastParts_.find(tag);
        if (it == lastParts_.end()) continue;
        cost.conditions = add(cost.conditions, it->second.conditions);
        cost.attributeBytes =
            add(cost.attributeBytes, add(times(it->second.classConditions, element.classBytes),
                                         times(it->second.valueConditions, element.attributeBytes)));
        // Without a tag both turns of the loop would look up key 0 and charge the same sums twice.
        if (element.tag == 0) break;
    }
    const auto tryAll = [&](const std::vector<std::uint32_t>& bucket) {
        for (const std::uint32_t s : bucket)
            trySelector(selectors_[s], path, walks, cost);
    };
    const auto tryIn = [&](const auto& buckets, std::uint32_t key) {
        if (key == 0) return;
        if (const auto it = buckets.find(key); it != buckets.end()) tryAll(it->second);
    };
    // No selector is tried twice here: each is in one bucket, and the element's classes hold no
    // duplicates.
    tryAll(universal_);
    tryIn(byTag_, element.tag);
    tryIn(byId_, element.id);
    for (const std::uint32_t c : element.classes)
        tryIn(byClass_, c);
    return cost;
}

// How often the engine tries each part of the selector on each element of
// the path, when no try ends a search early (from above): calls_[i] on
// path[i], siblingCalls_[i] on an earlier sibling of path[i], whose names
// are not known here and so fit. Each row (part) visits only the elements
// that have calls, and those below that calls go on to, so that this count
// costs a small part of what it counts.
void StyleCost::trySelector(const Selector& selector, const std::vector<Element>& path,
                            std::vector<std::uint64_t>& walks, Cost& cost) {
    const std::size_t n = path.size();
    const Part* parts = &parts_[selector.partsFrom];
    // Nothing is added for a selector whose last part does not fit, since style() has already
    // charged that first try.
    if (!fits(parts[selector.partCount - 1], path.back())) return;
    for (auto* row : {&calls_, &siblingCalls_, &nextCalls_, &nextSiblingCalls_})
        row->assign(n, 0);
    // The count starts with one try of the last part on the element itself. For "ul li" on a path
    // ul, ul, li, the li row has 1 call and the ul row 1 on each ul; that makes 3 steps, or 2 once
    // the first is taken off below.
    calls_[n - 1] = 1;
    std::size_t low = n - 1, high = n - 1; // where this row has calls
    std::uint64_t steps = 0, siblingSteps = 0;
    Cost conditions; // what the parts' conditions cost on the way
    bool applies = false;
    for (std::size_t j = selector.partCount; j-- > 0;) {
        const Part& part = parts[j];
        // An empty range, low above high; it stays so if no call goes on to the next part.
        std::size_t nextLow = n, nextHigh = 0;
        const auto mark = [&](std::size_t i) {
            nextLow = std::min(nextLow, i);
            nextHigh = std::max(nextHigh, i);
        };
        std::uint64_t above = 0; // calls that go on to every ancestor below this point
        for (std::size_t i = high + 1; i-- > 0;) {
            if (i < low && above == 0) break;
            // above holds calls from elements deeper than i, because those of i itself are added
            // further down. An element is thus never counted as its own ancestor.
            if (above != 0) {
                nextCalls_[i] = add(nextCalls_[i], above);
                mark(i);
            }
            if (i < low) continue;
            // An earlier sibling of path[i] has the same ancestors as path[i], so both kinds of
            // call share the handling of Child and Descendant below.
            for (int sibling = 0; sibling < 2; ++sibling) {
                std::uint64_t& slot = sibling ? siblingCalls_[i] : calls_[i];
                const std::uint64_t calls = slot;
                // Clearing each slot as it is read leaves the row all zero, which it must be when
                // the swap below makes it the next row to fill.
                slot = 0;
                if (calls == 0) continue;
                steps = add(steps, calls);
                // (The last part's conditions are counted with every
                // selector's, in style().)
                if (j + 1 < selector.partCount)
                    tryPart(part, sibling ? mostClassBytes_ : path[i].classBytes,
                            sibling ? mostAttributeBytes_ : path[i].attributeBytes, calls, conditions);
                if (part.walk != 0) walks[i] = add(walks[i], times(calls, part.walk));
                if (!sibling && !fits(part, path[i])) continue;
                if (j == 0) {
                    // The leftmost part was reached and fits, so the rule is taken to apply. A
                    // sibling that was merely assumed to fit is enough for this.
                    applies = true;
                    continue;
                }
                // For a call on an earlier sibling this is more than that sibling has before it,
                // so the count errs upwards.
                const std::uint64_t before = path[i].siblingsBefore;
                switch (part.combinator) {
                case Combinator::Descendant:
                    // Calls pile up here. For "ul ul li" under three nested ul elements, the
                    // leftmost part gets 1 call on the middle ul and 2 on the outermost.
                    above = add(above, calls);
                    break;
                case Combinator::Child:
                    // The outermost element has no parent, so the search ends there.
                    if (i > 0) {
                        nextCalls_[i - 1] = add(nextCalls_[i - 1], calls);
                        mark(i - 1);
                    }
                    break;
                case Combinator::Adjacent:
                case Combinator::Sibling:
                    // The siblings before are walked to find one (or each)
                    // to try the rest on.
                    siblingSteps = add(siblingSteps, times(calls, before));
                    if (before == 0) break;
                    nextSiblingCalls_[i] =
                        add(nextSiblingCalls_[i],
                            part.combinator == Combinator::Adjacent ? calls : times(calls, before));
                    mark(i);
                    break;
                }
            }
        }
        // Nothing was marked: either no try fitted or the leftmost part is done.
        if (nextLow > nextHigh) break;
        calls_.swap(nextCalls_);
        siblingCalls_.swap(nextSiblingCalls_);
        low = nextLow;
        high = nextHigh;
    }
    // The first try of each selector is counted apart; a state such as
    // :hover makes the engine try the selector twice.
    steps -= 1;
    // Doubled before the extra try below is added, so that try counts once.
    if (selector.states) {
        steps = times(steps, 2);
        siblingSteps = times(siblingSteps, 2);
        for (std::uint64_t* counted :
             {&conditions.conditions, &conditions.attributeBytes, &conditions.argumentBytes})
            *counted = times(*counted, 2);
    }
    // A selector with pseudo-classes that fits is tried again with them,
    // its last part with its arguments too.
    if (applies && selector.pseudoClasses)
        tryPart(parts[selector.partCount - 1], path.back().classBytes, path.back().attributeBytes, 1,
                conditions);
    cost.steps = add(cost.steps, steps);
    cost.siblingSteps = add(cost.siblingSteps, siblingSteps);
    cost.conditions = add(cost.conditions, conditions.conditions);
    cost.attributeBytes = add(cost.attributeBytes, conditions.attributeBytes);
    cost.argumentBytes = add(cost.argumentBytes, conditions.argumentBytes);
    if (applies) {
        ++cost.matches;
        cost.declarations = add(cost.declarations, selector.declarations);
        cost.declarationBytes = add(cost.declarationBytes, selector.declarationBytes);
        cost.inheritedBytes = add(cost.inheritedBytes, selector.inheritedBytes);
        // A rule for ::before or ::after styles a generated box, so its table role and fonts are
        // not credited to the element. Its declarations are still counted above.
        if (selector.generates) {
            ++cost.generatedElements;
            cost.generatedPieces = add(cost.generatedPieces, selector.generatedPieces);
        } else {
            cost.table = std::max(cost.table, selector.table);
            // Numbers are appended as they come, so a font declaration that several matching rules
            // share appears several times.
            cost.fontDeclarations.insert(cost.fontDeclarations.end(), fonts_.begin() + selector.fontsFrom,
                                         fonts_.begin() + selector.fontsFrom + selector.fontCount);
        }
    }
}

} // namespace html
