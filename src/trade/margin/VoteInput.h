#pragma once

#include <string>

#include "ui/TextField.h"

// What the vote fields take: a vote code of digits, and a proposal code of
// digits with at most two decimals (a point typed into the empty field
// reads "0.").
namespace margin {

bool acceptsVoteCode(ui::TextField& field, ui::TextRange range, const std::string& text);
bool acceptsProposal(ui::TextField& field, ui::TextRange range, const std::string& text);

} // namespace margin
