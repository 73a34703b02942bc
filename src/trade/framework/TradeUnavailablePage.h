#pragma once

#include <string>

#include "shell/kpNotOpenPage.h"
#include "trade/framework/SMTradeBaseView.h"

// The page of a trade function whose page is not written yet: it says so,
// the way the shell's stand-in screens do.
class TradeUnavailablePage : public SMTradeBaseView {
public:
    static constexpr const char* kNote = kNotOpenText;

    TradeUnavailablePage(const gfx::Rect& frame, std::string className);
    // The class the recipe asked for.
    const std::string& requestedClass() const { return className_; }
    void layoutSubviews() override;

private:
    std::string className_;
    std::shared_ptr<ui::Label> note_;
};
