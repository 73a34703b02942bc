#pragma once

// The credit pages against the demo counter: the stock pages' fixture with
// the margin customer (李华) logged in on a credit login.

#include "../stock/StockOnFirmsim.h"
#include "trade/margin/MarginTradeMenu.h"
#include "trade/margin/SMTradeViewManagerController.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/stock/StockTradePages.h"
#include "ui/Label.h"

namespace margintest {

class MarginOnFirmsim : public stocktest::StockOnFirmsim {
protected:
    void SetUp() override {
        StockOnFirmsim::SetUp();
        RegisterStockTradePages();
        RegisterMarginTradeMenu();
        std::vector<AccountInfo> accounts;
        std::vector<AccountInfo> ordinary; // the ordinary accounts of the credit login
        std::string session;
        books->with([&](firmsim::counter::Counter& c) {
            const auto& customer = marginCustomerOf(c);
            session = c.erString(customer, 1);
            for (const auto& a : customer.accounts)
                (a.secuidType == 1 ? accounts : ordinary)
                    .push_back({a.secuid, firmsim::counter::marketName(a.market), customer.name, customer.custid,
                                a.market});
        });
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString(session, accounts);
        TradeDataBase::sharedInstance().setErStringPT(ordinary);
    }
    void TearDown() override {
        TradePageRegistry::resetForTesting();
        StockOnFirmsim::TearDown();
    }
    static const firmsim::counter::Customer& marginCustomerOf(firmsim::counter::Counter& c) {
        for (const auto& customer : c.customers())
            if (customer.margin) return customer;
        return c.customers().front();
    }
    firmsim::counter::Customer marginCustomer() {
        return books->with([](firmsim::counter::Counter& c) { return marginCustomerOf(c); });
    }
    // What a form shows in the row of a caption ("可用资金:"): the text of the
    // other label of that row.
    std::string figureBeside(const std::string& caption) {
        const auto captions = phone.driver->findAllByText(caption);
        if (captions.size() != 1) return "<" + std::to_string(captions.size()) + " captions>";
        const ui::View* row = captions[0]->superview();
        for (const auto& view : row ? row->subviews() : std::vector<std::shared_ptr<ui::View>>{})
            if (auto* label = dynamic_cast<ui::Label*>(view.get()); label && label != captions[0])
                return label->text();
        return "<no figure>";
    }
};

// The credit menu on the window, below the status and navigation bars, where
// the trade tab shows it.
class MarginMenuOnFirmsim : public MarginOnFirmsim {
protected:
    std::shared_ptr<SMTradeViewManagerController> menu;

    void SetUp() override {
        MarginOnFirmsim::SetUp();
        menu = std::make_shared<SMTradeViewManagerController>();
        phone.window->addSubview(menu->viewShared());
        gfx::Rect frame = menu->view()->frame();
        menu->view()->setFrame({0, 64, frame.width(), frame.height()});
        phone.window->layoutIfNeeded();
    }
    void TearDown() override {
        if (menu) menu->view()->removeFromSuperview();
        menu.reset();
        MarginOnFirmsim::TearDown();
    }
    template <class T>
    T* pageAs() const {
        return dynamic_cast<T*>(menu->m_subPageView.get());
    }
};

} // namespace margintest
