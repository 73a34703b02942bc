#pragma once

class ZELBaseRequest;
class ZELTCRS;

namespace ui {
class ViewController;
}

// What the K-line chart asks of the stock detail page that shows it: to
// refresh the quote header from the answer's latest-quote set, and to take
// the refresh back after each answer (the page schedules the next one while
// the K-line page is its current page).
class kpShowGoodsHost {
public:
    virtual ~kpShowGoodsHost() = default;
    virtual void setTitleQuoteViewData(ZELTCRS& set) {}
    virtual void resendPackage(ZELBaseRequest* request, ui::ViewController* controller) {}
};
