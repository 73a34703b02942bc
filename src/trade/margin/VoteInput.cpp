/*
 * Decides edit by edit what the vote fields accept, so that the vote form and the statistics bar
 * follow the same rules.
 */
#include "trade/margin/VoteInput.h"

#include "trade/framework/TradeInputFilter.h"

namespace margin {

bool acceptsVoteCode(ui::TextField& field, ui::TextRange range, const std::string& text) {
    return trade::acceptsChange(field, range, text, trade::InputRule::Digits);
}

bool acceptsProposal(ui::TextField& field, ui::TextRange range, const std::string& text) {
    if (text == "." && field.text().empty()) {
        field.setText("0.");
        // The text is already set; accepting the change would add the point again.
        return false;
    }
    return trade::acceptsChange(field, range, text, trade::InputRule::Price, 0, 2);
}

} // namespace margin
