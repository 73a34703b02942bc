#include "market/kpDetailSubPages.h"

#include "market/detail/kpDetailPages.h"
#include "market/kpBargainController.h"

void InstallDetailSubPages() {
    auto& pages = kpDetailPages::shared();
    pages.bargain = [](kpShowGoodsController& page) {
        auto bargain = std::make_shared<kpBargainController>();
        bargain->setGoodsController(&page);
        return bargain;
    };
}
