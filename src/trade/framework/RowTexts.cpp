/*
 * Makes a row's text on demand through a stored function, whether the rows come from a list or
 * from a caller's callback.
 */
#include "trade/framework/RowTexts.h"

RowTexts::RowTexts(std::vector<std::string> texts) : count_(texts.size()) {
    if (texts.empty()) return;
    auto held = std::make_shared<const std::vector<std::string>>(std::move(texts));
    text_ = [held](std::size_t row) { return (*held)[row]; };
}

// count_ is declared first, so text is tested before it is moved from.
RowTexts::RowTexts(std::size_t count, Text text) : count_(text ? count : 0), text_(std::move(text)) {}

std::string RowTexts::operator[](std::size_t row) const {
    return row < count_ ? text_(row) : std::string();
}

std::vector<std::string> RowTexts::all() const {
    std::vector<std::string> texts;
    texts.reserve(count_);
    for (std::size_t row = 0; row < count_; ++row) texts.push_back(text_(row));
    return texts;
}
