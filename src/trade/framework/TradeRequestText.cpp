/*
 * Collects request pieces into one text, with append() as the single place that writes the "&"
 * between them. A refused pair does not stop the chain: later calls still append, but text() stays
 * empty-handed for good.
 */
#include "trade/framework/TradeRequestText.h"

#include "trade/framework/TradeDataBase.h"

void TradeRequestText::append(std::string_view piece) {
    // An empty piece, such as an empty session string, must not leave a stray "&".
    if (piece.empty()) return;
    if (!text_.empty()) text_ += '&';
    text_ += piece;
}

TradeRequestText& TradeRequestText::functions(int mfunc, int sfunc, bool lowerCase) {
    append((lowerCase ? "tc_mfuncno=" : "TC_MFUNCNO=") + std::to_string(mfunc));
    append((lowerCase ? "tc_sfuncno=" : "TC_SFUNCNO=") + std::to_string(sfunc));
    return *this;
}

TradeRequestText& TradeRequestText::session() {
    return session(TradeDataBase::sharedInstance().erString());
}

TradeRequestText& TradeRequestText::session(const std::optional<std::string>& erString) {
    if (erString) append(*erString);
    return *this;
}

TradeRequestText& TradeRequestText::pair(std::string_view name, std::string_view value) {
    // The name is checked like the value, since either could break the pair apart.
    if (!isSafeValue(value) || !isSafeValue(name)) {
        // Only the first refused name is kept.
        if (!refused_) refusedField_ = std::string(name);
        refused_ = true;
        return *this;
    }
    std::string piece(name);
    piece += '=';
    piece += value;
    append(piece);
    return *this;
}

TradeRequestText& TradeRequestText::pair(std::string_view name, std::int64_t value) {
    return pair(name, std::to_string(value));
}

TradeRequestText& TradeRequestText::raw(std::string_view piece) {
    append(piece);
    return *this;
}

std::optional<std::string> TradeRequestText::text() const {
    if (refused_) return std::nullopt;
    return text_;
}

bool TradeRequestText::isSafeValue(std::string_view value) {
    return value.find_first_of("&=%") == std::string_view::npos;
}
