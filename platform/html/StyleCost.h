#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace html {

// What styling an element costs the layout engine, from the page's own
// style sheets. The engine tries every selector on every element from its
// right end. One whose right end fits goes on through the element's
// ancestors and earlier siblings for the rest: at a descendant combinator
// it tries every ancestor and, from each that fits, the rest of the
// selector again, so a selector of many parts over deep nesting tries
// combinations of ancestors; at a sibling combinator it walks the siblings
// before. A structural pseudo-class (:first-child, :nth-of-type...) walks
// the element's siblings. A rule that applies copies its declarations into
// the element's style, and ::before or ::after adds a box.
//
// Names compare without regard to case, and what this count does not
// follow (attribute selectors, states such as :hover, :not) is taken to
// fit: the figures are an estimate from above.
class StyleCost {
public:
    // How an element takes part in table layout, by its tag, its style
    // attribute or the rules that apply to it: a row or a group goes on
    // with its table; a cell, or a row outside a table, begins a table of
    // its own (the engine makes one round it); a table begins one. Of what
    // these say the last here holds (an estimate from above).
    enum class TableRole : std::uint8_t { None, Part, Cell, Table };

    // An element as selectors see it: names interned by name() (0: none).
    struct Element {
        std::uint32_t tag = 0;
        std::uint32_t id = 0;
        std::vector<std::uint32_t> classes; // sorted, each once
        // Its parent's children before it (elements, words, spaces).
        std::size_t siblingsBefore = 0;
        // The bytes of its class attribute, and of all its attributes, which
        // class and attribute conditions look through.
        std::uint64_t classBytes = 0;
        std::uint64_t attributeBytes = 0;
        // By its tag and style attribute: its part in a table, and the bytes
        // of the declarations that its style attribute hands down.
        TableRole table = TableRole::None;
        std::uint64_t inheritedBytes = 0;
        // The declarations that set its font (as readBlock() gives them), by
        // its tag and style attribute, and the font it is drawn in, as the
        // page budget tells them apart (0: the page's own).
        std::vector<std::uint32_t> fontDeclarations;
        std::uint32_t font = 0;
    };

    // What styling one element costs.
    struct Cost {
        // Selector parts tried on the element or on its ancestors and
        // siblings, past the first part of each selector tried.
        std::uint64_t steps = 0;
        // Siblings passed by sibling combinators.
        std::uint64_t siblingSteps = 0;
        // On the way, besides the first condition of each part tried (a
        // class, id, attribute or pseudo-class): the other conditions, the
        // bytes of attributes that they look through, and the bytes of
        // pseudo-class arguments read (:not(...), :nth-child(...)), once
        // for each argument they are in.
        std::uint64_t conditions = 0;
        std::uint64_t attributeBytes = 0;
        std::uint64_t argumentBytes = 0;
        // Rules that apply (or may), and their declarations, weighted as
        // readBlock() weighs them; the bytes of their blocks, which the
        // element takes a copy of.
        std::uint64_t matches = 0;
        std::uint64_t declarations = 0;
        std::uint64_t declarationBytes = 0;
        // Boxes that ::before and ::after rules add: elements and words.
        std::uint64_t generatedElements = 0;
        std::uint64_t generatedPieces = 0;
        // What the rules that apply make of the element in a table, and the
        // bytes of their declarations that it hands down.
        TableRole table = TableRole::None;
        std::uint64_t inheritedBytes = 0;
        // The declarations of these rules that set the font.
        std::vector<std::uint32_t> fontDeclarations;
    };

    // Reads a style sheet (the text of a <style> element), as the engine
    // does: rules, and the rules in @media blocks (and other at-rule blocks,
    // at any depth) as rules; @import and @charset are skipped.
    // Stops once parts() would pass maxParts (what is read is kept).
    void addSheet(std::string_view css, std::size_t maxParts);

    // Selectors read so far (a rule of "a, b" has two) and their parts
    // (compound selectors: "ul.menu > li a" has three).
    std::size_t selectors() const { return selectors_.size(); }
    std::size_t parts() const { return parts_.size(); }
    // Bytes inside at-rule blocks, once for each block they are in: the
    // engine copies a block's text and reads it again, inner blocks too.
    std::uint64_t nestedBytes() const { return nestedBytes_; }

    // The interned form of a tag name, class or id, lower case.
    std::uint32_t name(std::string_view text);
    // The names of a class attribute, interned, sorted, each once.
    void classesOf(std::string_view value, std::vector<std::uint32_t>& out);

    // Styling the last element of path, whose ancestors come before it, the
    // root first. walks[i] grows by the walks over path[i]'s parent's
    // children that structural pseudo-classes make on path[i] (an of-type
    // walk counts kOfTypeWalk): each is as long as that parent's children,
    // known once it closes. walks is as long as path.
    Cost style(const std::vector<Element>& path, std::vector<std::uint64_t>& walks);

    // A walk over siblings that compares types weighs this many plain ones.
    static constexpr std::uint8_t kOfTypeWalk = 4;

    // What a block of declarations ("color: red; margin: 0") holds, read
    // in one pass.
    struct Block {
        // Its declarations, each weighted by the properties the engine sets
        // for it: a plain one is 1, a box shorthand (margin, padding,
        // border-width...) kBoxShorthand, one that expands to many
        // properties (border, background, font...) kWideShorthand.
        std::uint32_t declarations = 0;
        // What its display declarations make of an element in a table.
        TableRole table = TableRole::None;
        // The bytes of its declarations of properties that elements inherit
        // (font, line-height, color...): every element inside reads those it
        // inherits again.
        std::uint32_t inheritedBytes = 0;
        // What its content declarations show (for ::before and ::after): at
        // most a word or space a byte.
        std::uint32_t generatedPieces = 0;
    };
    // Reads a block. Its declarations that set the font (font, font-family,
    // font-size, font-weight, font-style, font-variant, text-decoration)
    // are appended to fonts, interned as name() interns.
    Block readBlock(std::string_view block, std::vector<std::uint32_t>& fonts);
    static constexpr std::uint32_t kBoxShorthand = 3;
    static constexpr std::uint32_t kWideShorthand = 20;

private:
    enum class Combinator : std::uint8_t { Descendant, Child, Adjacent, Sibling };
    // A compound selector.
    struct Part {
        std::uint32_t tag = 0;
        std::uint32_t id = 0;
        std::uint32_t classesFrom = 0;
        std::uint32_t classCount = 0;
        std::uint8_t walk = 0; // a structural pseudo-class: its weight
        // How it meets the part on its left.
        Combinator combinator = Combinator::Descendant;
        // Its conditions (those in pseudo-class arguments too): all; those
        // that look through an element's classes, or its attribute values;
        // and the bytes of its arguments, once for each argument they are in.
        std::uint32_t conditions = 0;
        std::uint32_t classConditions = 0;
        std::uint32_t valueConditions = 0;
        std::uint64_t argumentBytes = 0;
    };
    struct Selector {
        std::uint32_t partsFrom = 0;
        std::uint32_t partCount = 0;
        std::uint32_t declarations = 0;
        std::uint32_t declarationBytes = 0;
        std::uint32_t inheritedBytes = 0;
        std::uint32_t fontsFrom = 0, fontCount = 0; // in fonts_
        std::uint32_t generatedPieces = 0;
        bool generates = false; // ::before, ::after
        TableRole table = TableRole::None;
        bool states = false; // other pseudo-classes: tried twice
        // Any pseudo-class: once a selector fits, the engine tries it again
        // with them.
        bool pseudoClasses = false;
    };
    // Of the parts that end selectors, for those with a tag (or none): their
    // conditions past the first, and those that look through classes and
    // attribute values. Each selector's last part is tried on every element.
    struct LastParts {
        std::uint64_t conditions = 0;
        std::uint64_t classConditions = 0;
        std::uint64_t valueConditions = 0;
    };

    std::unordered_map<std::string, std::uint32_t> names_;
    std::string nameKey_; // name()'s text in lower case, kept for its buffer
    std::vector<Part> parts_;
    std::vector<std::uint32_t> classes_;
    std::vector<std::uint32_t> fonts_; // the selectors' font declarations
    std::vector<Selector> selectors_;
    // Selectors by the most telling name of their right-most part.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> byTag_, byId_, byClass_;
    std::vector<std::uint32_t> universal_;
    std::unordered_map<std::uint32_t, LastParts> lastParts_; // by tag, 0 for none
    std::uint64_t nestedBytes_ = 0;
    // The most bytes of class attributes, and of attributes, of the elements
    // styled so far: what an earlier sibling may have.
    std::uint64_t mostClassBytes_ = 0, mostAttributeBytes_ = 0;
    // Scratch of style(): calls of the selector's parts on the path's
    // elements, and on elements standing in for their earlier siblings.
    std::vector<std::uint64_t> calls_, siblingCalls_, nextCalls_, nextSiblingCalls_;

    void readRules(std::string_view css, std::size_t maxParts);
    void addRule(std::string_view selectors, std::string_view block, std::size_t maxParts);
    bool addSelector(std::string_view text, const Selector& rule, std::size_t maxParts);
    bool fits(const Part& part, const Element& element) const;
    // Adds what trying a part `calls` times on an element of these bytes
    // costs beyond its first condition.
    void tryPart(const Part& part, std::uint64_t classBytes, std::uint64_t attributeBytes,
                 std::uint64_t calls, Cost& cost) const;
    void trySelector(const Selector& selector, const std::vector<Element>& path,
                     std::vector<std::uint64_t>& walks, Cost& cost);
};

} // namespace html
