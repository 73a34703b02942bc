/*
 * Stamps a request with the subject shown when it is sent, then compares that stamp with a freshly
 * computed subject when its answer arrives.
 */
#include "shell/kpShownSubject.h"

#include "quote/ZELManager.h"
#include "quote/stockSelf.h"

void kpShownSubject::askAboutShown(std::shared_ptr<ZELBaseRequest> request) const {
    if (!request) return;
    request->subject = shownSubject(*request);
    ZELManager::sharedZELManager().SendRequest(std::move(request));
}

bool kpShownSubject::answersShown(const ZELBaseRequest& request) const {
    return !request.subject || *request.subject == shownSubject(request);
}

std::string kpStockSubject(const stockSelf* stock) {
    return stock ? stock->quoteCode() : std::string();
}
