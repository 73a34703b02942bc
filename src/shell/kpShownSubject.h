#pragma once

#include "quote/ZELBaseRequest.h"

#include <memory>
#include <string>

class stockSelf;

// Ties the answers of a screen (or a chart) to what it shows. Whatever one
// part of the screen shows at a time (a stock, a column of its company
// data, a list's sort and page, a chart's period, a typed search) is named
// by shownSubject as one text; a request sent with askAboutShown carries
// the name of its time, and answersShown tells whether its answer still
// belongs on screen. An answer to something no longer shown is dropped,
// failure or not: the request for what is shown now is out and brings its
// own answer, or its failure once the quote service gives it up.
class kpShownSubject {
public:
    // What the part of the screen that `request` fills shows now.
    virtual std::string shownSubject(const ZELBaseRequest& request) const = 0;

    // Marks the request as asking about what is shown now and hands it to
    // the quote service.
    void askAboutShown(std::shared_ptr<ZELBaseRequest> request) const;
    // Whether the answered request asked about what is still shown. A
    // request that was not marked answers whatever is shown.
    bool answersShown(const ZELBaseRequest& request) const;

protected:
    ~kpShownSubject() = default;
};

// A stock as (part of) a subject: code "." market; empty for none.
std::string kpStockSubject(const stockSelf* stock);
