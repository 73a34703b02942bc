/*
 * Fills the shared kpDetailPages with one maker for each sub-page; a maker builds a new
 * controller, points it back at the stock page it was called with and returns it.
 */
#include "market/kpDetailSubPages.h"

#include "market/detail/kpDetailPages.h"
#include "market/KTUIResearchInfoController.h"
#include "market/kpBargainController.h"
#include "market/kpF10Controller.h"
#include "market/kpSearchController.h"
#include "market/kpShowGoodsController.h"
#include "market/kpStockDiagnosisController.h"

void InstallDetailSubPages() {
    // Must be a reference: makers set on a copy would not reach the shared object.
    auto& pages = kpDetailPages::shared();
    pages.search = [](kpShowGoodsController& page) {
        auto search = std::make_shared<kpSearchController>();
        search->setShowGoodsController(&page);
        return search;
    };
    pages.bargain = [](kpShowGoodsController& page) {
        auto bargain = std::make_shared<kpBargainController>();
        // The controller keeps this as a plain pointer, so the stock page has to outlive it.
        bargain->setGoodsController(&page);
        return bargain;
    };
    pages.f10 = [](kpShowGoodsController& page) {
        auto f10 = std::make_shared<kpF10Controller>();
        f10->setGoodsController(&page);
        return f10;
    };
    pages.research = [](kpShowGoodsController& page) {
        auto research = std::make_shared<KTUIResearchInfoController>();
        research->setBackControl(&page);
        return research;
    };
    pages.diagnosis = [](kpShowGoodsController& page) {
        auto diagnosis = std::make_shared<kpStockDiagnosisController>();
        diagnosis->setBackControl(&page);
        return diagnosis;
    };
}
