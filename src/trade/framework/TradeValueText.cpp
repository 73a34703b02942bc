/*
 * Splits text at "&", joins pieces back and tests a piece for a key; "a&&b" splits into "a", ""
 * and "b", and joining restores it.
 */
#include "trade/framework/TradeValueText.h"


namespace trade {

std::vector<std::string> splitPieces(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    while (true) {
        const std::size_t amp = text.find('&', from);
        if (amp == std::string_view::npos) {
            pieces.emplace_back(text.substr(from));
            return pieces;
        }
        pieces.emplace_back(text.substr(from, amp - from));
        from = amp + 1;
    }
}

std::string joinPieces(const std::vector<std::string>& pieces) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += '&';
        out += pieces[i];
    }
    return out;
}

bool pieceHasKey(std::string_view piece, std::string_view key) {
    // A longer piece needs "=" right after the key, so "codes=1" does not match "code"; otherwise
    // it must equal the key.
    return piece.size() > key.size() ? piece.substr(0, key.size()) == key && piece[key.size()] == '='
                                     : piece == key;
}

} // namespace trade
