#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// The texts of a chooser's rows, each made when it is asked for. A list of
// a counter's records (a reply may hold millions) costs the rows a screen
// draws, not a string a record; a short fixed list is made from its texts.
//
//   RowTexts banks = {"工商银行", "建设银行"};
//   RowTexts codes(records.size(), [records](std::size_t row) { return records.field(row, "pdctcode"); });
//   codes[5];      // made now; "" past the end
class RowTexts {
public:
    using Text = std::function<std::string(std::size_t row)>;

    RowTexts() = default;
    // A list of texts is a row source as it is.
    RowTexts(std::vector<std::string> texts); // NOLINT(google-explicit-constructor)
    RowTexts(std::initializer_list<std::string> texts) : RowTexts(std::vector<std::string>(texts)) {}
    // `count` rows, row i's text made by `text(i)` when it is asked for.
    RowTexts(std::size_t count, Text text);

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The row's text; empty past the end.
    std::string operator[](std::size_t row) const;
    // Every text, for a short list (tests, small menus).
    std::vector<std::string> all() const;

private:
    std::size_t count_ = 0;
    Text text_;
};
