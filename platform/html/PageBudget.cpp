#include "html/PageBudget.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/Text.h"
#include "html/HtmlFont.h"

namespace html {

namespace {

using Names = std::initializer_list<std::string_view>;

bool oneOf(std::string_view name, Names names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// The needle is in lower case.
bool containsNoCase(std::string_view text, std::string_view needle) {
    for (std::size_t at = 0; at + needle.size() <= text.size(); ++at)
        if (lowered(text[at]) == needle[0] &&
            foundation::text::hasPrefixCaseInsensitive(text.substr(at), needle))
            return true;
    return false;
}

std::size_t saturatingProduct(std::size_t a, std::size_t b) {
    constexpr std::size_t kMax = std::size_t(1) << 40;
    if (a == 0 || b == 0) return 0;
    return a > kMax / b ? kMax : a * b;
}

// A span or count attribute as the engine reads it: its leading digits (at
// least 1, at most a million).
std::size_t spanOf(std::string_view value) {
    std::size_t n = 0, i = 0;
    while (i < value.size() && isSpace(value[i]))
        ++i;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        n = std::min<std::size_t>(n * 10 + std::size_t(value[i] - '0'), 1000000);
    return std::max<std::size_t>(n, 1);
}

// Selectors, declarations and comments in style text (commas inside values
// are counted too: an estimate from above).
std::size_t styleRulesOf(std::string_view css) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < css.size(); ++i) {
        const char c = css[i];
        if (c == '{' || c == ',' || c == ';' || (c == '/' && i + 1 < css.size() && css[i + 1] == '*')) ++n;
    }
    return n;
}

bool isVoid(std::string_view name) {
    return oneOf(name, {"area", "base", "basefont", "bgsound", "br", "col", "embed", "frame", "hr", "image",
                        "img", "input", "keygen", "link", "meta", "param", "source", "track", "wbr"});
}

// Elements whose text the parser takes as it is, up to their end tag.
bool isRawText(std::string_view name) {
    return oneOf(name, {"script", "style", "textarea", "title", "xmp", "iframe", "noembed", "noframes"});
}

bool isFormatting(std::string_view name) {
    return oneOf(name, {"a", "b", "big", "code", "em", "font", "i", "nobr", "s", "small", "strike", "strong",
                        "tt", "u"});
}

// Elements that put a mark in the list of formatting elements: those
// opened before them are not remade inside them.
bool isMarker(std::string_view name) {
    return oneOf(name, {"applet", "caption", "marquee", "object", "td", "th", "template"});
}

bool isHeading(std::string_view name) {
    return oneOf(name, {"h1", "h2", "h3", "h4", "h5", "h6"});
}

bool isSpecial(std::string_view name) {
    return isVoid(name) || isRawText(name) || isHeading(name) ||
           oneOf(name, {"address",  "applet",    "article",  "aside",      "blockquote", "body",    "button",
                        "caption",  "center",    "colgroup", "dd",         "details",    "dir",     "div",
                        "dl",       "dt",        "fieldset", "figcaption", "figure",     "footer",  "form",
                        "frameset", "head",      "header",   "hgroup",     "html",       "li",      "listing",
                        "main",     "marquee",   "menu",     "nav",        "noscript",   "object",  "ol",
                        "p",        "plaintext", "pre",      "section",    "select",     "summary", "table",
                        "tbody",    "td",        "template", "tfoot",      "th",         "thead",   "tr",
                        "ul"});
}

// Start tags that close an open paragraph.
bool closesParagraph(std::string_view name) {
    return isHeading(name) ||
           oneOf(name, {"address", "article", "aside",   "blockquote", "center",     "details", "dialog",
                        "dir",     "div",     "dl",      "fieldset",   "figcaption", "figure",  "footer",
                        "form",    "header",  "hgroup",  "hr",         "li",         "dd",      "dt",
                        "listing", "main",    "menu",    "nav",        "ol",         "p",       "plaintext",
                        "pre",     "section", "summary", "ul",         "xmp"});
}

// Start tags before which formatting elements closed by misnesting are not
// made again (they are for the text and inline elements that follow).
bool keepsFormattingClosed(std::string_view name) {
    return closesParagraph(name) ||
           oneOf(name,
                 {"table",   "caption", "colgroup", "col",      "tbody",  "thead",    "tfoot",    "tr",
                  "td",      "th",      "html",     "head",     "body",   "frameset", "base",     "basefont",
                  "bgsound", "link",    "meta",     "noframes", "script", "style",    "template", "title"});
}

bool isTablePart(std::string_view name) {
    return oneOf(name, {"caption", "colgroup", "col", "tbody", "thead", "tfoot", "tr", "td", "th"});
}

enum class Scope { Default, Button, ListItem, Table };

bool bounds(std::string_view name, Scope scope) {
    if (scope == Scope::Table) return oneOf(name, {"html", "table", "template"});
    if (oneOf(name, {"applet", "caption", "html", "table", "td", "th", "marquee", "object", "template"}))
        return true;
    if (scope == Scope::Button) return name == "button";
    if (scope == Scope::ListItem) return name == "ol" || name == "ul";
    return false;
}

// The scopes an element bounds, a bit for each.
std::uint8_t scopesBounded(std::string_view name) {
    std::uint8_t bits = 0;
    for (const Scope scope : {Scope::Default, Scope::Button, Scope::ListItem, Scope::Table})
        if (bounds(name, scope)) bits |= std::uint8_t(1u << unsigned(scope));
    return bits;
}

struct Tag {
    std::string name;
    bool end = false;
    bool selfClosing = false;
    std::size_t attributes = 0;
    std::size_t colspan = 1;
    std::size_t rowspan = 1;
    // The attributes as written: two tags that read the same have the same
    // (and two that do not may still, which only counts more).
    std::string_view written;
};

// The page read token by token, with a model of the parser's stack of open
// elements and list of formatting elements.
class Scan {
public:
    explicit Scan(std::string_view in) : in_(in) {
        out_.reserve(std::min(in.size(), PageBudget::kMaxBytes + 1));
        collapse_ = !containsNoCase(in, "white-space");
    }

    PreparedPage run() {
        while (pos_ < in_.size() && !over()) {
            if (markupAt(pos_))
                markup();
            else
                text(false);
        }
        while (!stack_.empty() && !over())
            pop();
        const bool fits = !over() && m_.styleRules <= PageBudget::kMaxStyleRules &&
                          saturatingProduct(m_.elements, m_.styleRules) <= PageBudget::kMaxStyleWork;
        return {std::move(out_), m_, fits};
    }

private:
    // What an end tag's search reads of an element is worked out once,
    // when it opens.
    struct Open {
        std::string name;
        std::uint32_t id = 0;
        bool formatting = false;
        bool special = false;
        std::uint8_t bounding = 0; // the scopes it bounds
        std::size_t table = kNone; // the table's index in tables_

        bool bounds(Scope scope) const { return (bounding >> unsigned(scope)) & 1u; }
    };
    struct Formatting {
        std::string name; // empty for a mark
        std::uint32_t id = 0;
        bool open = true; // on the stack
        std::string_view attributes;
    };
    struct Table {
        std::size_t rows = 0, columns = 0, widest = 0, lastRow = 0;
    };
    static constexpr std::size_t kNone = std::size_t(-1);

    std::string_view in_;
    std::size_t pos_ = 0;
    std::string out_;
    PageMeasure m_;
    bool collapse_ = true;
    std::size_t wordBytes_ = 0; // of the word the text so far ends in
    std::vector<Open> stack_;
    std::vector<Formatting> formatting_;
    std::vector<Table> tables_;
    std::uint32_t nextId_ = 1;
    int preformatted_ = 0;
    int foreign_ = 0;

    bool over() const {
        return out_.size() > PageBudget::kMaxBytes || m_.elements > PageBudget::kMaxElements ||
               m_.textPieces > PageBudget::kMaxTextPieces || m_.depth > PageBudget::kMaxDepth ||
               m_.ancestorSteps > PageBudget::kMaxAncestorSteps ||
               m_.attributesOnATag > PageBudget::kMaxAttributesOnATag ||
               m_.styleRules > PageBudget::kMaxStyleRules || m_.tableCells > PageBudget::kMaxTableCells;
    }

    bool markupAt(std::size_t at) const {
        if (in_[at] != '<' || at + 1 >= in_.size()) return false;
        const char next = in_[at + 1];
        return isAlpha(next) || next == '/' || next == '!' || next == '?';
    }

    // ---- Text

    // The root and body hold everything.
    std::size_t depth() const { return stack_.size() + 2; }

    void piece(std::size_t n = 1) {
        m_.textPieces += n;
        m_.ancestorSteps += n * depth();
    }

    // Text up to the next markup; raw text (preformatted, verbatim) up to
    // end.
    void text(bool raw, std::size_t end = kNone) {
        if (end == kNone) end = in_.size();
        if (!raw) reconstruct();
        wordBytes_ = 0;
        while (pos_ < end && (raw || !markupAt(pos_))) {
            const char c = in_[pos_];
            if (isSpace(c)) {
                std::size_t run = pos_;
                while (run < end && isSpace(in_[run]))
                    ++run;
                if (!raw && collapse_ && preformatted_ == 0) {
                    out_ += c;
                    piece();
                } else {
                    out_.append(in_.substr(pos_, run - pos_));
                    piece(run - pos_);
                }
                pos_ = run;
                wordBytes_ = 0;
                continue;
            }
            const std::size_t start = pos_;
            const char32_t cp = nextCodePoint(in_, pos_);
            const std::size_t bytes = pos_ - start;
            out_.append(in_.substr(start, bytes));
            if (c == '&' || cp >= 0x2E80) {
                // An ideograph is a word of its own; an entity may stand
                // for a space.
                piece();
                wordBytes_ = 0;
            } else {
                if (wordBytes_ == 0 || wordBytes_ + bytes > PageBudget::kMaxWordBytes) {
                    piece();
                    wordBytes_ = 0;
                }
                wordBytes_ += bytes;
            }
            if (over()) return;
        }
    }

    // ---- Markup

    void verbatim(std::size_t end) {
        out_.append(in_.substr(pos_, end - pos_));
        pos_ = end;
    }

    std::size_t after(std::string_view closing, std::size_t from) const {
        const std::size_t at = in_.find(closing, from);
        return at == std::string_view::npos ? in_.size() : at + closing.size();
    }

    // Past the end of a comment: "-->" or "--!>".
    std::size_t afterComment(std::size_t from) const {
        for (std::size_t at = in_.find("--", from); at != std::string_view::npos;
             at = in_.find("--", at + 1)) {
            if (in_.compare(at + 2, 1, ">") == 0) return at + 3;
            if (in_.compare(at + 2, 2, "!>") == 0) return at + 4;
        }
        return in_.size();
    }

    void markup() {
        const char next = in_[pos_ + 1];
        if (in_.compare(pos_, 4, "<!--") == 0) {
            std::size_t end;
            if (in_.compare(pos_ + 4, 1, ">") == 0)
                end = pos_ + 5;
            else if (in_.compare(pos_ + 4, 2, "->") == 0)
                end = pos_ + 6;
            else
                end = afterComment(pos_ + 4);
            comment(end);
        } else if (next == '!' || next == '?' ||
                   (next == '/' && !(pos_ + 2 < in_.size() && isAlpha(in_[pos_ + 2])))) {
            if (foreign_ > 0 && in_.compare(pos_, 9, "<![CDATA[") == 0)
                comment(after("]]>", pos_ + 9));
            else
                comment(after(">", pos_ + 2));
        } else {
            tag();
        }
    }

    void comment(std::size_t end) {
        verbatim(end);
        piece();
    }

    void tag() {
        Tag t;
        t.end = in_[pos_ + 1] == '/';
        std::size_t p = pos_ + (t.end ? 2 : 1);
        while (p < in_.size() && !isSpace(in_[p]) && in_[p] != '/' && in_[p] != '>')
            t.name += lowered(in_[p++]);
        const std::size_t attributesFrom = p;
        bool closed = false;
        while (p < in_.size()) {
            while (p < in_.size() && (isSpace(in_[p]) || in_[p] == '/')) {
                t.selfClosing = in_[p] == '/' && p + 1 < in_.size() && in_[p + 1] == '>';
                ++p;
            }
            if (p >= in_.size()) break;
            if (in_[p] == '>') {
                ++p;
                closed = true;
                break;
            }
            t.selfClosing = false;
            std::string name(1, lowered(in_[p++]));
            while (p < in_.size() && !isSpace(in_[p]) && in_[p] != '/' && in_[p] != '>' && in_[p] != '=')
                name += lowered(in_[p++]);
            while (p < in_.size() && isSpace(in_[p]))
                ++p;
            std::string_view value;
            if (p < in_.size() && in_[p] == '=') {
                ++p;
                while (p < in_.size() && isSpace(in_[p]))
                    ++p;
                std::size_t from = p;
                if (p < in_.size() && (in_[p] == '"' || in_[p] == '\'')) {
                    const char quote = in_[p++];
                    from = p;
                    while (p < in_.size() && in_[p] != quote)
                        ++p;
                    value = in_.substr(from, p - from);
                    if (p < in_.size()) ++p;
                } else {
                    while (p < in_.size() && !isSpace(in_[p]) && in_[p] != '>')
                        ++p;
                    value = in_.substr(from, p - from);
                }
            }
            m_.attributesOnATag = std::max(m_.attributesOnATag, ++t.attributes);
            if (name == "colspan") t.colspan = spanOf(value);
            if (name == "rowspan") t.rowspan = spanOf(value);
            if (name == "style") m_.styleRules += styleRulesOf(value) + 1;
            if (over()) return;
        }
        t.written = in_.substr(attributesFrom, p - attributesFrom);
        if (!closed) {
            // Cut off inside a tag: the parser drops it.
            verbatim(in_.size());
            return;
        }
        verbatim(p);
        if (t.end) {
            endTag(t.name);
            return;
        }
        startTag(t);
        if (over()) return;
        if (t.name == "plaintext") {
            text(true);
        } else if (isRawText(t.name) && !(foreign_ > 0)) {
            const std::size_t end = rawTextEnd(t.name);
            if (t.name == "style") m_.styleRules += styleRulesOf(in_.substr(pos_, end - pos_));
            text(true, end);
        }
    }

    // Where the raw text of an element ends: at "</name" followed by a
    // space, "/" or ">".
    std::size_t rawTextEnd(std::string_view name) const {
        for (std::size_t at = in_.find("</", pos_); at != std::string_view::npos;
             at = in_.find("</", at + 2)) {
            const std::size_t next = at + 2 + name.size();
            if (foundation::text::hasPrefixCaseInsensitive(in_.substr(at + 2), name) &&
                (next >= in_.size() || isSpace(in_[next]) || in_[next] == '/' || in_[next] == '>'))
                return at;
        }
        return in_.size();
    }

    // ---- The model of the parser

    void push(std::string_view name, bool formatting = false) {
        ++m_.elements;
        Open open{std::string(name), nextId_++, formatting, isSpecial(name), scopesBounded(name), kNone};
        if (name == "table") {
            open.table = tables_.size();
            tables_.push_back({});
        }
        if (name == "pre" || name == "listing") ++preformatted_;
        if (name == "svg" || name == "math") ++foreign_;
        const bool marker = isMarker(name);
        stack_.push_back(std::move(open));
        m_.depth = std::max(m_.depth, depth());
        m_.ancestorSteps += depth();
        if (marker) formatting_.push_back({{}, 0, false, {}});
    }

    void pop() {
        Open open = std::move(stack_.back());
        stack_.pop_back();
        if (open.formatting) {
            for (auto it = formatting_.rbegin(); it != formatting_.rend(); ++it)
                if (it->id == open.id) {
                    it->open = false;
                    break;
                }
        }
        if (isMarker(open.name)) {
            while (!formatting_.empty()) {
                const bool mark = formatting_.back().name.empty();
                formatting_.pop_back();
                if (mark) break;
            }
        }
        if (open.table != kNone) {
            const Table& t = tables_[open.table];
            m_.tableCells += saturatingProduct(std::max(t.rows, t.lastRow), t.widest);
        }
        if (open.name == "pre" || open.name == "listing") --preformatted_;
        if (open.name == "svg" || open.name == "math") --foreign_;
    }

    void popThrough(std::size_t index) {
        while (stack_.size() > index)
            pop();
    }

    // The open element of this name nearest the top, if it is in scope.
    std::size_t find(std::string_view name, Scope scope, bool stopAtSpecial = false) const {
        for (std::size_t i = stack_.size(); i-- > 0;) {
            if (stack_[i].name == name) return i;
            if (stack_[i].bounds(scope) || (stopAtSpecial && stack_[i].special)) return kNone;
        }
        return kNone;
    }

    std::string_view top() const { return stack_.empty() ? std::string_view() : stack_.back().name; }

    void closeParagraph() {
        if (const std::size_t p = find("p", Scope::Button); p != kNone) popThrough(p);
    }

    // Formatting elements closed by misnesting are made again, one inside
    // the other, before the text or inline element that follows.
    void reconstruct() {
        std::size_t i = formatting_.size();
        while (i > 0 && !formatting_[i - 1].name.empty() && !formatting_[i - 1].open)
            --i;
        for (; i < formatting_.size(); ++i) {
            push(formatting_[i].name, true);
            formatting_[i].id = stack_.back().id;
            formatting_[i].open = true;
        }
    }

    std::size_t lastFormatting(std::string_view name) const {
        for (std::size_t i = formatting_.size(); i-- > 0;) {
            if (formatting_[i].name.empty()) return kNone;
            if (formatting_[i].name == name) return i;
        }
        return kNone;
    }

    // The end of a formatting element (the parser's adoption agency).
    void closeFormatting(std::string_view name) {
        const std::size_t entry = lastFormatting(name);
        if (entry == kNone) {
            closeOther(name);
            return;
        }
        const std::uint32_t id = formatting_[entry].id;
        std::size_t at = kNone;
        for (std::size_t i = stack_.size(); i-- > 0;) {
            if (stack_[i].id == id) {
                at = i;
                break;
            }
            if (stack_[i].bounds(Scope::Default)) return; // not in scope: ignored
        }
        if (at == kNone) {
            formatting_.erase(formatting_.begin() + std::ptrdiff_t(entry));
            return;
        }
        std::size_t inBetween = 0;
        bool block = false;
        for (std::size_t i = at + 1; i < stack_.size(); ++i) {
            if (stack_[i].special) {
                block = true;
                break;
            }
            if (stack_[i].formatting) ++inBetween;
        }
        if (block) {
            // The block inside it is moved out and given a copy of it (and
            // of up to three formatting elements between); the copy stays
            // open where the element was.
            m_.elements += 1 + std::min<std::size_t>(inBetween, 3);
            return;
        }
        popThrough(at);
        for (std::size_t i = formatting_.size(); i-- > 0;)
            if (formatting_[i].id == id) {
                formatting_.erase(formatting_.begin() + std::ptrdiff_t(i));
                break;
            }
    }

    void closeOther(std::string_view name) {
        if (const std::size_t at = find(name, Scope::Default, foreign_ == 0); at != kNone) popThrough(at);
    }

    std::size_t nearestTable() const {
        for (std::size_t i = stack_.size(); i-- > 0;)
            if (stack_[i].name == "table") return i;
        return kNone;
    }

    // Closes what is open inside the nearest table down to one of these.
    void popInTableTo(std::size_t table, Names keep) {
        while (stack_.size() > table + 1 && !oneOf(top(), keep))
            pop();
    }

    void newRow(Table& t) {
        ++t.rows;
        t.columns = 0;
    }

    void tablePart(const Tag& t) {
        const std::size_t table = nearestTable();
        if (table == kNone) return; // outside a table the parser drops it
        Table& grid = tables_[stack_[table].table];
        const std::string_view name = t.name;
        if (name == "tr") {
            popInTableTo(table, {"tbody", "thead", "tfoot"});
            if (top() == "table") push("tbody");
            newRow(grid);
            push(name);
        } else if (name == "td" || name == "th") {
            popInTableTo(table, {"tr", "tbody", "thead", "tfoot"});
            if (top() == "table") push("tbody");
            if (top() != "tr") {
                push("tr");
                newRow(grid);
            }
            grid.columns = std::min<std::size_t>(grid.columns + t.colspan, 1000000);
            grid.widest = std::max(grid.widest, grid.columns);
            grid.lastRow = std::max(grid.lastRow, grid.rows - 1 + t.rowspan);
            push(name);
        } else if (name == "col") {
            popInTableTo(table, {"colgroup"});
            m_.elements += 2; // and the group the parser puts it in
        } else {
            popInTableTo(table, {});
            push(name);
        }
    }

    void startTag(const Tag& t) {
        const std::string& name = t.name;
        if (name == "html" || name == "head" || name == "body") {
            ++m_.elements;
            return;
        }
        if (foreign_ > 0 && t.selfClosing) {
            ++m_.elements;
            return;
        }
        if (isTablePart(name)) {
            tablePart(t);
            return;
        }
        if (name == "table") {
            // A table straight inside a table ends it.
            const std::size_t table = nearestTable();
            bool inCell = false;
            for (std::size_t i = table == kNone ? stack_.size() : table + 1; i < stack_.size(); ++i)
                inCell = inCell || oneOf(stack_[i].name, {"td", "th", "caption"});
            if (table != kNone && !inCell) popThrough(table);
        }
        if (closesParagraph(name)) closeParagraph();
        if (name == "li" || name == "dd" || name == "dt") {
            for (std::size_t i = stack_.size(); i-- > 0;) {
                const std::string& open = stack_[i].name;
                if (name == "li" ? open == "li" : (open == "dd" || open == "dt")) {
                    popThrough(i);
                    break;
                }
                if (stack_[i].special && !oneOf(open, {"address", "div", "p"})) break;
            }
        } else if (isHeading(name) && isHeading(top())) {
            pop();
        } else if (name == "option" || name == "optgroup") {
            if (top() == "option") pop();
            if (name == "optgroup" && top() == "optgroup") pop();
        } else if (oneOf(name, {"rb", "rp", "rt", "rtc"}) && oneOf(top(), {"rb", "rp", "rt", "rtc"})) {
            pop();
        } else if (name == "button") {
            if (const std::size_t at = find("button", Scope::Default); at != kNone) popThrough(at);
        } else if (name == "a" && lastFormatting("a") != kNone) {
            closeFormatting("a");
        }
        if (!keepsFormattingClosed(name)) reconstruct();
        if (isVoid(name)) {
            ++m_.elements;
            return;
        }
        const bool formatting = isFormatting(name);
        push(name, formatting);
        if (formatting) {
            // At most three alike after the last mark: the earliest goes.
            std::size_t alike = 0, earliest = kNone;
            for (std::size_t i = formatting_.size(); i-- > 0 && !formatting_[i].name.empty();)
                if (formatting_[i].name == name && formatting_[i].attributes == t.written) {
                    ++alike;
                    earliest = i;
                }
            if (alike >= 3) formatting_.erase(formatting_.begin() + std::ptrdiff_t(earliest));
            formatting_.push_back({name, stack_.back().id, true, t.written});
        }
    }

    void endTag(const std::string& name) {
        if (name == "html" || name == "head" || name == "body") return;
        if (name == "br") {
            reconstruct();
            ++m_.elements; // read as <br>
            return;
        }
        if (name == "p") {
            if (const std::size_t at = find("p", Scope::Button); at != kNone)
                popThrough(at);
            else
                ++m_.elements; // an empty paragraph is made for it
            return;
        }
        if (foreign_ > 0) {
            closeOther(name);
            return;
        }
        if (isFormatting(name)) {
            closeFormatting(name);
            return;
        }
        if (name == "table" || isTablePart(name)) {
            if (const std::size_t at = find(name, Scope::Table); at != kNone) popThrough(at);
            return;
        }
        if (isHeading(name)) {
            for (std::size_t i = stack_.size(); i-- > 0;) {
                if (isHeading(stack_[i].name)) {
                    popThrough(i);
                    return;
                }
                if (stack_[i].bounds(Scope::Default)) return;
            }
            return;
        }
        if (isSpecial(name)) {
            const Scope scope = name == "li" ? Scope::ListItem : Scope::Default;
            if (const std::size_t at = find(name, scope); at != kNone) popThrough(at);
            return;
        }
        closeOther(name);
    }
};

} // namespace

PreparedPage preparePage(std::string_view html) {
    return Scan(html).run();
}

} // namespace html
