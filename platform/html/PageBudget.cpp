#include "html/PageBudget.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Text.h"
#include "html/Characters.h"
#include "html/HtmlFont.h"
#include "html/StyleCost.h"
#include "html/StyleSheetText.h"

namespace html {

namespace {

using Names = std::initializer_list<std::string_view>;

bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Where the needle (in lower case) is next, from `from`. The text is
// searched for the needle's first character other than a letter, which has
// no other case (a memchr, not a loop over each byte).
std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    const auto same = [&](std::size_t at) {
        return foundation::text::hasPrefixCaseInsensitive(text.substr(at), needle);
    };
    std::size_t k = 0;
    while (k < needle.size() && isAlpha(needle[k]))
        ++k;
    if (k == needle.size()) {
        for (std::size_t at = from; at + needle.size() <= text.size(); ++at)
            if (lowered(text[at]) == needle[0] && same(at)) return at;
        return std::string_view::npos;
    }
    for (std::size_t at = text.find(needle[k], from + k); at != std::string_view::npos;
         at = text.find(needle[k], at + 1))
        if (same(at - k)) return at - k;
    return std::string_view::npos;
}

std::size_t saturatingProduct(std::size_t a, std::size_t b) {
    constexpr std::size_t kMax = std::size_t(1) << 40;
    if (a == 0 || b == 0) return 0;
    return a > kMax / b ? kMax : a * b;
}

// Where the raw text of an element that begins at `from` ends: at "</name"
// followed by a space, "/" or ">".
std::size_t rawTextEnd(std::string_view in, std::string_view name, std::size_t from) {
    for (std::size_t at = in.find("</", from); at != std::string_view::npos; at = in.find("</", at + 2)) {
        const std::size_t next = at + 2 + name.size();
        if (foundation::text::hasPrefixCaseInsensitive(in.substr(at + 2), name) &&
            (next >= in.size() || isSpace(in[next]) || in[next] == '/' || in[next] == '>'))
            return at;
    }
    return in.size();
}

// Whether "script" is at `at`, followed by a space, "/" or ">".
bool scriptNameAt(std::string_view in, std::size_t at) {
    const std::size_t next = at + 6;
    return next < in.size() && foundation::text::hasPrefixCaseInsensitive(in.substr(at), "script") &&
           (isSpace(in[next]) || in[next] == '/' || in[next] == '>');
}

// Where a script's text that begins at `from` ends, as the parser's
// tokenizer finds it: "<!--" begins an escaped stretch (up to "-->"), in
// which "<script" begins a stretch that its own "</script" ends, not the
// script's.
std::size_t scriptEnd(std::string_view in, std::size_t from) {
    enum class State { Data, Escaped, DoublyEscaped } state = State::Data;
    std::size_t dashes = 0; // just before, in an escaped stretch
    for (std::size_t at = from; at < in.size(); ++at) {
        const char c = in[at];
        if (state == State::Data) {
            if (c != '<') continue;
            if (in.compare(at, 4, "<!--") == 0) {
                state = State::Escaped;
                dashes = 2; // "<!-->" ends it at once
                at += 3;
            } else if (in.compare(at + 1, 1, "/") == 0 && scriptNameAt(in, at + 2)) {
                return at;
            }
            continue;
        }
        if (c == '-') {
            ++dashes;
            continue;
        }
        if (c == '>' && dashes >= 2) {
            state = State::Data;
        } else if (c == '<') {
            const bool end = in.compare(at + 1, 1, "/") == 0;
            if (state == State::Escaped && end && scriptNameAt(in, at + 2)) return at;
            if (state == State::Escaped && !end && scriptNameAt(in, at + 1)) {
                state = State::DoublyEscaped;
                at += 6;
            } else if (state == State::DoublyEscaped && end && scriptNameAt(in, at + 2)) {
                state = State::Escaped;
                at += 7;
            }
        }
        dashes = 0;
    }
    return in.size();
}

void appendUtf8(std::string& out, char32_t c) {
    if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

// An attribute's value as the parser hands it on: character references
// read ("&#97;" is "a", "&colon;" ":"), numbers and the names of the ASCII
// signs; any other name is kept as written.
std::string decodedValue(std::string_view value) {
    static const std::unordered_map<std::string_view, char> kNames = {
        {"amp", '&'},    {"lt", '<'},       {"gt", '>'},     {"quot", '"'}, {"apos", '\''}, {"colon", ':'},
        {"semi", ';'},   {"period", '.'},   {"comma", ','},  {"lpar", '('}, {"rpar", ')'},  {"num", '#'},
        {"excl", '!'},   {"dollar", '$'},   {"percnt", '%'}, {"ast", '*'},  {"plus", '+'},  {"sol", '/'},
        {"equals", '='}, {"quest", '?'},    {"commat", '@'}, {"lsqb", '['}, {"rsqb", ']'},  {"bsol", '\\'},
        {"Hat", '^'},    {"lowbar", '_'},   {"grave", '`'},  {"lcub", '{'}, {"rcub", '}'},  {"verbar", '|'},
        {"Tab", '\t'},   {"NewLine", '\n'}, {"midast", '*'}};
    std::string out;
    out.reserve(value.size());
    for (std::size_t at = 0; at < value.size();) {
        if (value[at] != '&') {
            out += value[at++];
            continue;
        }
        std::size_t end = at + 1;
        if (end < value.size() && value[end] == '#') {
            ++end;
            const bool hex = end < value.size() && (value[end] == 'x' || value[end] == 'X');
            if (hex) ++end;
            const std::size_t digits = end;
            char32_t c = 0;
            for (; end < value.size(); ++end) {
                const char d = lowered(value[end]);
                const int v = d >= '0' && d <= '9'          ? d - '0'
                              : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                                                            : -1;
                if (v < 0) break;
                c = std::min<char32_t>(c * (hex ? 16 : 10) + char32_t(v), 0x110000);
            }
            if (end == digits) {
                out += value[at++];
                continue;
            }
            if (end < value.size() && value[end] == ';') ++end;
            appendUtf8(out, c);
            at = end;
            continue;
        }
        while (end < value.size() && isAlpha(value[end]))
            ++end;
        const auto it = end < value.size() && value[end] == ';'
                            ? kNames.find(value.substr(at + 1, end - at - 1))
                            : kNames.end();
        if (it == kNames.end()) {
            out += value[at++];
            continue;
        }
        out += it->second;
        at = end + 1;
    }
    return out;
}

// Text written as an attribute value inside this quote (0: none) that the
// parser reads back as it is.
std::string attributeValue(std::string_view text, char quote) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '&') {
            out += "&amp;";
        } else if (quote != 0 && c == quote) {
            out += quote == '"' ? "&quot;" : "&#39;";
        } else if (quote == 0 &&
                   (isSpace(c) || c == '"' || c == '\'' || c == '<' || c == '=' || c == '>' || c == '`')) {
            out += "&#" + std::to_string(int(static_cast<unsigned char>(c))) + ";";
        } else {
            out += c;
        }
    }
    // Nothing unquoted would take the next attribute for its value.
    if (quote == 0 && out.empty()) out = "\"\"";
    return out;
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
    std::string_view classes, id;
    // By its style attribute.
    StyleCost::TableRole table = StyleCost::TableRole::None;
    std::uint64_t inheritedBytes = 0;
    std::vector<std::uint32_t> fontDeclarations;
    // The attributes as written: two tags that read the same have the same
    // (and two that do not may still, which only counts more).
    std::string_view written;
    // A colour, face or size attribute (a font tag with one ends foreign
    // content).
    bool fontLook = false;
    // Values of its attributes with character references read (classes and
    // id may point into them: a deque does not move them).
    std::deque<std::string> decoded;
};

// Start tags that end foreign content (inside svg or math): the parser
// closes the foreign elements open and reads the tag as HTML. Any other is
// a foreign element, nested as written.
bool endsForeignContent(const Tag& t) {
    return isHeading(t.name) || (t.name == "font" && t.fontLook) ||
           oneOf(t.name, {"b",   "big",   "blockquote", "body",  "br",    "center", "code",   "dd",
                          "div", "dl",    "dt",         "em",    "embed", "head",   "hr",     "i",
                          "img", "li",    "listing",    "menu",  "meta",  "nobr",   "ol",     "p",
                          "pre", "ruby",  "s",          "small", "span",  "strong", "strike", "sub",
                          "sup", "table", "tt",         "u",     "ul",    "var"});
}

// Foreign elements whose content the parser reads as HTML.
bool isIntegrationPoint(std::string_view name) {
    return oneOf(name, {"mi", "mo", "mn", "ms", "mtext", "foreignobject", "desc", "title"});
}

// The page read token by token, with a model of the parser's stack of open
// elements and list of formatting elements.
class Scan {
public:
    explicit Scan(std::string_view in) : in_(in) {
        out_.reserve(std::min(in.size(), PageBudget::kMaxBytes + 1));
        collapse_ = findNoCase(in, "white-space", 0) == std::string_view::npos;
        // The root and the body hold everything.
        path_.resize(2);
        path_[0].tag = styles_.name("html");
        path_[1].tag = styles_.name("body");
        path_[1].siblingsBefore = 1;
        walks_.assign(2, 0);
        childWalks_.assign(2, 0);
        children_.assign(2, 0);
        children_[0] = 2;
        layouts_.assign(2, 1);
    }

    PreparedPage run() {
        readStyleSheets();
        handDown(0);
        handDown(1);
        while (pos_ < in_.size() && !over()) {
            if (markupAt(pos_))
                markup();
            else
                text(false);
        }
        while (!stack_.empty() && !over())
            pop();
        closeSiblingWalks(1);
        const bool fits = !over();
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
        bool marker = false;       // puts a mark in the list of formatting elements
        // Inside svg or math (or one of them), and what it holds is read
        // as foreign content too.
        bool foreign = false;
        bool foreignContent = false;

        bool bounds(Scope scope) const { return (bounding >> unsigned(scope)) & 1u; }
    };
    struct Formatting {
        std::string name; // empty for a mark
        std::uint32_t id = 0;
        bool open = true; // on the stack
        std::string_view attributes;
        StyleCost::Element keys; // remade with its attributes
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
    // The page's style sheets, and the elements open as selectors see
    // them: the root, the body, then one for each of stack_.
    StyleCost styles_;
    std::vector<StyleCost::Element> path_;
    // For each of path_: walks over its parent's children that structural
    // pseudo-classes made on it; those its children made, to be charged once
    // its children are known; and its children so far.
    std::vector<std::uint64_t> walks_, childWalks_;
    std::vector<std::size_t> children_;
    // For each of path_: how many times what it holds is laid out, for the
    // tables it is in (at most kMostLayouts).
    std::vector<std::uint64_t> layouts_;
    static constexpr std::uint64_t kMostLayouts = std::uint64_t(1) << 40;
    // What a box made inside the element that layouts_ ends with costs more
    // for the tables it is in: (kTableLayoutFactor^t - 1) times
    // kTableLayoutWork for t tables.
    std::uint64_t inTablesWork() const { return (layouts_.back() - 1) * PageBudget::kTableLayoutWork; }
    static constexpr std::uint64_t kMostBytes = std::uint64_t(1) << 50;
    // The fonts the engine makes for the page, told apart by their parent's
    // and their own declarations: the parent's font and the first
    // declaration make a font on the way (fontSteps_, by the two), that and
    // the next another, and so on; made_[font] once the engine makes it.
    std::unordered_map<std::uint64_t, std::uint32_t> fontSteps_;
    std::vector<bool> made_;

    bool over() {
        addWork(out_.size() - m_.bytes, PageBudget::kByteWork); // handed on since
        m_.bytes = out_.size();
        return !withinBudget(m_);
    }

    // Adds count times the work of one (both may be large: the sum stops at
    // far above any limit).
    void addWork(std::uint64_t count, std::uint64_t each = 1) {
        constexpr std::uint64_t kMost = std::uint64_t(1) << 62;
        const std::uint64_t work = each != 0 && count > kMost / each ? kMost : count * each;
        m_.work = std::min(m_.work + std::min(work, kMost), kMost);
    }

    // The page's style sheets are read before its elements, wherever they
    // stand: every selector is tried on every element. What looks like a
    // style element inside a comment or a script is read too (an estimate
    // from above).
    void readStyleSheets() {
        const std::size_t maxParts = PageBudget::kMaxWork / PageBudget::kSelectorPartWork + 1;
        for (std::size_t at = findNoCase(in_, "<style", 0); at != std::string_view::npos;
             at = findNoCase(in_, "<style", at + 6)) {
            const std::size_t next = at + 6;
            if (next < in_.size() && !isSpace(in_[next]) && in_[next] != '/' && in_[next] != '>') continue;
            const std::size_t open = in_.find('>', next);
            if (open == std::string_view::npos) break;
            const std::size_t end = rawTextEnd(in_, "style", open + 1);
            styles_.addSheet(in_.substr(open + 1, end - open - 1), maxParts);
            at = end;
            if (styles_.parts() > maxParts) break;
        }
        m_.selectors = styles_.selectors();
        addWork(styles_.parts(), PageBudget::kSelectorPartWork);
        addWork(styles_.nestedBytes(), PageBudget::kNestedSheetByteWork);
    }

    // ---- Elements, as the engine builds and styles them

    StyleCost::Element keysOf(std::string_view name) {
        StyleCost::Element keys;
        if (m_.selectors > 0) keys.tag = styles_.name(name);
        using Role = StyleCost::TableRole;
        keys.table = name == "table"                        ? Role::Table
                     : oneOf(name, {"td", "th", "caption"}) ? Role::Cell
                     : isTablePart(name)                    ? Role::Part
                                                            : Role::None;
        // The engine's own style sheet sets the font of these.
        if (isHeading(name) ||
            oneOf(name, {"a",         "address", "b",  "big",  "cite",  "code",   "del",
                         "dfn",       "dt",      "em", "i",    "ins",   "kbd",    "listing",
                         "plaintext", "pre",     "s",  "samp", "small", "strike", "strong",
                         "sub",       "sup",     "th", "tt",   "u",     "var",    "xmp"}))
            keys.fontDeclarations.push_back(styles_.name("<" + std::string(name) + ">"));
        return keys;
    }

    StyleCost::Element keysOf(const Tag& t) {
        StyleCost::Element keys = keysOf(t.name);
        keys.table = std::max(keys.table, t.table);
        keys.inheritedBytes = t.inheritedBytes;
        keys.fontDeclarations.insert(keys.fontDeclarations.end(), t.fontDeclarations.begin(),
                                     t.fontDeclarations.end());
        // Its face, size and colour.
        if (t.name == "font")
            keys.fontDeclarations.push_back(styles_.name("<font" + std::string(t.written) + ">"));
        if (m_.selectors > 0) {
            if (!t.id.empty()) keys.id = styles_.name(t.id);
            styles_.classesOf(t.classes, keys.classes);
        }
        keys.classBytes = t.classes.size();
        keys.attributeBytes = t.written.size();
        return keys;
    }

    // An element made inside the open ones; open, it stays on path_ (and
    // its caller puts it on stack_).
    void made(StyleCost::Element keys, bool open) {
        ++m_.elements;
        keys.siblingsBefore = children_.back()++;
        path_.push_back(std::move(keys));
        walks_.push_back(0);
        childWalks_.push_back(0);
        children_.push_back(0);
        const std::size_t depth = path_.size();
        const std::uint64_t element = PageBudget::elementWork(depth);
        addWork(element);
        addWork(inTablesWork());
        addWork(m_.selectors, PageBudget::kSelectorTryWork);
        if (m_.selectors > 0) {
            const StyleCost::Cost cost = styles_.style(path_, walks_);
            path_.back().table = std::max(path_.back().table, cost.table);
            path_.back().inheritedBytes += cost.inheritedBytes;
            path_.back().fontDeclarations.insert(path_.back().fontDeclarations.end(),
                                                 cost.fontDeclarations.begin(), cost.fontDeclarations.end());
            m_.ruleMatches += cost.matches;
            addWork(cost.steps, PageBudget::kSelectorStepWork);
            addWork(cost.siblingSteps, PageBudget::kSiblingStepWork);
            addWork(cost.conditions, PageBudget::kConditionWork);
            addWork(cost.attributeBytes, PageBudget::kAttributeByteWork);
            addWork(cost.argumentBytes, PageBudget::kArgumentByteWork);
            addWork(cost.matches, PageBudget::kRuleMatchWork);
            addWork(cost.declarations, PageBudget::kDeclarationWork);
            addWork(cost.declarationBytes, PageBudget::kDeclarationByteWork);
            addWork(cost.generatedElements, element);
            addWork(cost.generatedPieces, PageBudget::textPieceWork(depth));
        }
        // What it inherits, it reads again (from above: what its ancestors
        // hand down, all of it).
        path_.back().inheritedBytes =
            std::min(path_.back().inheritedBytes + path_[depth - 2].inheritedBytes, kMostBytes);
        addWork(path_.back().inheritedBytes, PageBudget::kInheritedByteWork);
        fontOf(depth - 1);
        // A table, or a part of one outside a table, begins a table: what it
        // holds is laid out kTableLayoutFactor times more.
        using Role = StyleCost::TableRole;
        const Role role = path_.back().table, parent = path_[depth - 2].table;
        const bool begins =
            role == Role::Table || (role != Role::None && parent != Role::Table && parent != Role::Part);
        layouts_.push_back(begins ? std::min(layouts_.back() * PageBudget::kTableLayoutFactor, kMostLayouts)
                                  : layouts_.back());
        if (!open) unmade();
    }

    // What the rules that apply to the root (0) or the body (1) hand down
    // to every element (added to what was counted before: from above).
    void handDown(std::size_t at) {
        if (m_.selectors > 0) {
            const std::vector<StyleCost::Element> path(path_.begin(), path_.begin() + std::ptrdiff_t(at) + 1);
            std::vector<std::uint64_t> walks(at + 1, 0);
            const StyleCost::Cost cost = styles_.style(path, walks);
            for (std::size_t i = at; i < 2; ++i)
                path_[i].inheritedBytes = std::min(path_[i].inheritedBytes + cost.inheritedBytes, kMostBytes);
            path_[at].fontDeclarations.insert(path_[at].fontDeclarations.end(), cost.fontDeclarations.begin(),
                                              cost.fontDeclarations.end());
        }
        for (std::size_t i = at; i < 2; ++i)
            fontOf(i);
    }

    // The font path_[at] is drawn in: its parent's, unless declarations of
    // its own set it. The engine makes each font it has not made yet, for
    // the declarations and the parent's font (sizes in em are its parent's
    // times...); two fonts told apart here may still be one.
    void fontOf(std::size_t at) {
        StyleCost::Element& element = path_[at];
        const std::uint32_t parent = at > 0 ? path_[at - 1].font : 0;
        std::vector<std::uint32_t>& own = element.fontDeclarations;
        element.font = parent;
        if (own.empty()) return;
        std::sort(own.begin(), own.end());
        own.erase(std::unique(own.begin(), own.end()), own.end());
        // The first step is from the parent's font, told apart from a
        // later one from a font on the way.
        std::uint64_t from = std::uint64_t(1) << 63 | std::uint64_t(parent) << 32;
        std::uint32_t font = parent;
        for (const std::uint32_t declaration : own) {
            font = fontSteps_.try_emplace(from | declaration, std::uint32_t(fontSteps_.size() + 1))
                       .first->second;
            from = std::uint64_t(font) << 32;
        }
        element.font = font;
        if (font >= made_.size()) made_.resize(font + 1);
        if (!made_[font]) {
            made_[font] = true;
            addWork(PageBudget::kFontWork);
        }
    }

    // The last of path_ is closed: its children are known.
    void unmade() {
        const std::size_t last = path_.size() - 1;
        closeSiblingWalks(last);
        childWalks_[last - 1] = std::min(childWalks_[last - 1] + walks_[last], std::uint64_t(1) << 50);
        path_.pop_back();
        walks_.pop_back();
        childWalks_.pop_back();
        children_.pop_back();
        layouts_.pop_back();
    }

    // Walks over the children of path_[at] (structural pseudo-classes of
    // selectors tried on them), now that they are all known.
    void closeSiblingWalks(std::size_t at) {
        addWork(saturatingProduct(childWalks_[at], children_[at]), PageBudget::kChildWalkStepWork);
        childWalks_[at] = 0;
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
        children_.back() += n;
        addWork(n, PageBudget::textPieceWork(depth()) + inTablesWork());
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
        // Attribute values written otherwise than they came.
        struct Edit {
            std::size_t at, length;
            std::string text;
        };
        std::vector<Edit> edits;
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
            char quote = 0;
            if (p < in_.size() && in_[p] == '=') {
                ++p;
                while (p < in_.size() && isSpace(in_[p]))
                    ++p;
                std::size_t from = p;
                if (p < in_.size() && (in_[p] == '"' || in_[p] == '\'')) {
                    quote = in_[p++];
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
            // Those it reads, as the parser hands them on.
            const std::string_view written = value;
            if (value.find('&') != std::string_view::npos &&
                oneOf(name, {"colspan", "rowspan", "class", "id", "style"})) {
                t.decoded.push_back(decodedValue(value));
                value = t.decoded.back();
            }
            m_.attributesOnATag = std::max(m_.attributesOnATag, ++t.attributes);
            if (name == "color" || name == "face" || name == "size") t.fontLook = true;
            if (name == "colspan") t.colspan = spanOf(value);
            if (name == "rowspan") t.rowspan = spanOf(value);
            // The parser keeps the first of an attribute given twice.
            if (name == "class" && t.classes.empty()) t.classes = value;
            if (name == "id" && t.id.empty()) t.id = value;
            // A style attribute applies to its own element, as a rule would.
            // Its comments are taken out, as from a style sheet, those written
            // in character references too (the engine would read the
            // declarations inside them): it is handed on as read.
            if (name == "style") {
                std::string_view css = value;
                std::string uncommented;
                if (value.find("/*") != std::string_view::npos) {
                    uncommented = withoutComments(value);
                    css = uncommented;
                    edits.push_back({std::size_t(written.data() - in_.data()), written.size(),
                                     attributeValue(uncommented, quote)});
                }
                const StyleCost::Block read = styles_.readBlock(css, t.fontDeclarations);
                t.table = std::max(t.table, read.table);
                t.inheritedBytes += read.inheritedBytes;
                addWork(PageBudget::kInlineStyleWork + PageBudget::kRuleMatchWork);
                addWork(read.declarations, PageBudget::kDeclarationWork);
            }
            if (over()) return;
        }
        t.written = in_.substr(attributesFrom, p - attributesFrom);
        // The parser looks for each attribute's name among those before it.
        if (t.attributes > 1) addWork(t.attributes * (t.attributes - 1) / 2, PageBudget::kAttributePairWork);
        if (!closed) {
            // Cut off inside a tag: the parser drops it.
            verbatim(in_.size());
            return;
        }
        const auto handOn = [&] {
            for (const Edit& edit : edits) {
                verbatim(edit.at);
                out_ += edit.text;
                pos_ += edit.length;
            }
            verbatim(p);
        };
        if (t.end) {
            if (!endTag(t.name)) {
                // The parser ignores it, and notes an error with a copy of
                // its stack of open elements. One that closes nothing open
                // is left out; another is counted.
                if (!heldOpen(t.name)) {
                    pos_ = p;
                    return;
                }
                addWork(PageBudget::parseErrorWork(depth()));
            }
            handOn();
            return;
        }
        handOn();
        startTag(t);
        if (over()) return;
        if (t.name == "plaintext") {
            text(true);
        } else if (isRawText(t.name) && !(foreign_ > 0)) {
            text(true, t.name == "script" ? scriptEnd(in_, pos_) : rawTextEnd(in_, t.name, pos_));
        }
    }

    // ---- The model of the parser

    void push(std::string_view name, bool formatting = false) { push(name, keysOf(name), formatting); }

    void push(std::string_view name, StyleCost::Element keys, bool formatting = false) {
        made(std::move(keys), true);
        Open open{std::string(name), nextId_++, formatting, isSpecial(name), scopesBounded(name), kNone};
        open.foreign = inForeignContent() || name == "svg" || name == "math";
        if (open.foreign) {
            // Of foreign elements, those whose content is HTML are special
            // and bound scopes; the others neither.
            open.foreignContent = !isIntegrationPoint(name);
            open.special = !open.foreignContent;
            open.bounding = open.special ? scopesBounded("html") : 0;
        } else {
            open.marker = isMarker(name);
            if (name == "table") {
                open.table = tables_.size();
                tables_.push_back({});
            }
        }
        if (name == "pre" || name == "listing") ++preformatted_;
        if (name == "svg" || name == "math") ++foreign_;
        const bool marker = open.marker;
        stack_.push_back(std::move(open));
        m_.depth = std::max(m_.depth, depth());
        if (marker) formatting_.push_back({{}, 0, false, {}, {}});
    }

    // Whether the next start tag is read as foreign content.
    bool inForeignContent() const { return !stack_.empty() && stack_.back().foreignContent; }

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
        if (open.marker) {
            while (!formatting_.empty()) {
                const bool mark = formatting_.back().name.empty();
                formatting_.pop_back();
                if (mark) break;
            }
        }
        if (open.table != kNone) {
            const Table& t = tables_[open.table];
            const std::size_t cells = saturatingProduct(std::max(t.rows, t.lastRow), t.widest);
            m_.tableCells += cells;
            addWork(cells, PageBudget::kGridCellWork);
        }
        if (open.name == "pre" || open.name == "listing") --preformatted_;
        if (open.name == "svg" || open.name == "math") --foreign_;
        unmade();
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
            push(formatting_[i].name, formatting_[i].keys, true);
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

    // Whether an end tag of this name may be the parser's business: it
    // names an element open, or one to be remade, or one that the parser
    // treats apart.
    bool heldOpen(std::string_view name) const {
        if (oneOf(name, {"html", "head", "body", "br", "p", "form", "template"})) return true;
        if (isFormatting(name) && lastFormatting(name) != kNone) return true;
        const bool heading = isHeading(name);
        for (const Open& open : stack_)
            if (open.name == name || (heading && isHeading(open.name))) return true;
        return false;
    }

    // The end of a formatting element (the parser's adoption agency); false
    // when the parser ignores it.
    bool closeFormatting(std::string_view name) {
        const std::size_t entry = lastFormatting(name);
        if (entry == kNone) return closeOther(name);
        const std::uint32_t id = formatting_[entry].id;
        std::size_t at = kNone;
        for (std::size_t i = stack_.size(); i-- > 0;) {
            if (stack_[i].id == id) {
                at = i;
                break;
            }
            if (stack_[i].bounds(Scope::Default)) return false; // not in scope: ignored
        }
        if (at == kNone) {
            formatting_.erase(formatting_.begin() + std::ptrdiff_t(entry));
            return true;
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
            for (std::size_t i = 0; i < 1 + std::min<std::size_t>(inBetween, 3); ++i)
                made(formatting_[entry].keys, false);
            return true;
        }
        popThrough(at);
        for (std::size_t i = formatting_.size(); i-- > 0;)
            if (formatting_[i].id == id) {
                formatting_.erase(formatting_.begin() + std::ptrdiff_t(i));
                break;
            }
        return true;
    }

    bool closeOther(std::string_view name) {
        const std::size_t at = find(name, Scope::Default, foreign_ == 0);
        if (at != kNone) popThrough(at);
        return at != kNone;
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
        if (table == kNone) {
            // Outside a table the parser ignores it, noting an error.
            addWork(PageBudget::parseErrorWork(depth()));
            return;
        }
        Table& grid = tables_[stack_[table].table];
        const std::string_view name = t.name;
        if (name == "tr") {
            popInTableTo(table, {"tbody", "thead", "tfoot"});
            if (top() == "table") push("tbody");
            newRow(grid);
            push(name, keysOf(t));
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
            push(name, keysOf(t));
            addWork(PageBudget::kTableCellWork);
        } else if (name == "col") {
            popInTableTo(table, {"colgroup"});
            made(keysOf("colgroup"), false); // the group the parser puts it in
            made(keysOf(t), false);
        } else {
            popInTableTo(table, {});
            push(name, keysOf(t));
        }
    }

    void startTag(const Tag& t) {
        const std::string& name = t.name;
        if (name == "html" || name == "body") {
            // Their attributes go to the root and body there are anyway.
            const std::size_t at = name == "html" ? 0 : 1;
            StyleCost::Element& keys = path_[at];
            const StyleCost::Element more = keysOf(t);
            if (keys.id == 0) keys.id = more.id;
            keys.classes.insert(keys.classes.end(), more.classes.begin(), more.classes.end());
            std::sort(keys.classes.begin(), keys.classes.end());
            keys.classes.erase(std::unique(keys.classes.begin(), keys.classes.end()), keys.classes.end());
            for (std::size_t i = at; i < 2; ++i)
                path_[i].inheritedBytes += more.inheritedBytes;
            keys.fontDeclarations.insert(keys.fontDeclarations.end(), more.fontDeclarations.begin(),
                                         more.fontDeclarations.end());
            handDown(at);
            ++m_.elements;
            return;
        }
        if (name == "head") {
            made(keysOf(t), false);
            return;
        }
        if (inForeignContent()) {
            if (!endsForeignContent(t)) {
                // Table parts among them too: the engine styles an element
                // by its name, whatever holds it.
                if (t.selfClosing)
                    made(keysOf(t), false);
                else
                    push(name, keysOf(t));
                return;
            }
            while (inForeignContent())
                pop();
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
            made(keysOf(t), false);
            return;
        }
        const bool formatting = isFormatting(name);
        push(name, keysOf(t), formatting);
        if (formatting) {
            // At most three alike after the last mark: the earliest goes.
            std::size_t alike = 0, earliest = kNone;
            for (std::size_t i = formatting_.size(); i-- > 0 && !formatting_[i].name.empty();)
                if (formatting_[i].name == name && formatting_[i].attributes == t.written) {
                    ++alike;
                    earliest = i;
                }
            if (alike >= 3) formatting_.erase(formatting_.begin() + std::ptrdiff_t(earliest));
            formatting_.push_back({name, stack_.back().id, true, t.written, path_.back()});
        }
    }

    // False when the parser ignores it.
    bool endTag(const std::string& name) {
        if (name == "html" || name == "head" || name == "body") return true;
        if (name == "br") {
            reconstruct();
            made(keysOf("br"), false); // read as <br>
            return true;
        }
        if (name == "p") {
            if (const std::size_t at = find("p", Scope::Button); at != kNone)
                popThrough(at);
            else
                made(keysOf("p"), false); // an empty paragraph is made for it
            return true;
        }
        if (foreign_ > 0) return closeOther(name);
        if (isFormatting(name)) return closeFormatting(name);
        if (name == "table" || isTablePart(name)) {
            const std::size_t at = find(name, Scope::Table);
            if (at != kNone) popThrough(at);
            return at != kNone;
        }
        if (isHeading(name)) {
            for (std::size_t i = stack_.size(); i-- > 0;) {
                if (isHeading(stack_[i].name)) {
                    popThrough(i);
                    return true;
                }
                if (stack_[i].bounds(Scope::Default)) return false;
            }
            return false;
        }
        if (isSpecial(name)) {
            const std::size_t at = find(name, name == "li" ? Scope::ListItem : Scope::Default);
            if (at != kNone) popThrough(at);
            return at != kNone;
        }
        return closeOther(name);
    }
};

} // namespace

bool withinBudget(const PageMeasure& m) {
    return m.bytes <= PageBudget::kMaxBytes && m.work <= PageBudget::kMaxWork &&
           m.depth <= PageBudget::kMaxDepth && m.attributesOnATag <= PageBudget::kMaxAttributesOnATag &&
           m.tableCells <= PageBudget::kMaxTableCells;
}

PreparedPage preparePage(std::string_view html) {
    return Scan(html).run();
}

} // namespace html
