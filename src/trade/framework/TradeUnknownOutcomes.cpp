#include "trade/framework/TradeUnknownOutcomes.h"

namespace {

bool sameName(std::string_view name, std::string_view lower) {
    if (name.size() != lower.size()) return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != lower[i]) return false;
    }
    return true;
}

} // namespace

std::optional<std::string> TradeUnknownOutcomes::functionOf(std::string_view requestText) {
    std::optional<std::string_view> mfunc, sfunc;
    std::size_t start = 0;
    while (start <= requestText.size()) {
        std::size_t end = requestText.find('&', start);
        if (end == std::string_view::npos) end = requestText.size();
        const std::string_view piece = requestText.substr(start, end - start);
        const auto equals = piece.find('=');
        if (equals != std::string_view::npos) {
            const std::string_view name = piece.substr(0, equals);
            const std::string_view value = piece.substr(equals + 1);
            // The first pair of each name counts, as the server reads it.
            if (!mfunc && sameName(name, "tc_mfuncno"))
                mfunc = value;
            else if (!sfunc && sameName(name, "tc_sfuncno"))
                sfunc = value;
        }
        start = end + 1;
    }
    if (!mfunc || !sfunc || mfunc->empty() || sfunc->empty()) return std::nullopt;
    return std::string(*mfunc) + "/" + std::string(*sfunc);
}
