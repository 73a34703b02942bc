#pragma once

// The fund e-contract pages and the signing wizard against the demo
// counter: the stock fixture (张明 logged in) with a navigation stack in the
// phone window to push the wizard on, the demo web documents trusted, and
// helpers that read the counter's fund and risk books.
#include "trade/stock/StockOnFirmsim.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "firmsim/counter/FundBook.h"
#include "firmsim/counter/RiskBook.h"
#include "html/WebPolicy.h"
#include "trade/fund/econtract/EContractProcessSignDelegate.h"
#include "trade/fund/econtract/EContractSignController.h"
#include "ui/NavigationController.h"

namespace econtracttest {

// The list page's side of the wizard: every end it heard.
struct WizardEnds : EContractSignDelegate {
    std::vector<bool> ends;
    void EContractProcessComplete(bool completed) override { ends.push_back(completed); }
};

class EContractOnFirmsim : public stocktest::StockOnFirmsim {
protected:
    std::shared_ptr<ui::NavigationController> nav;
    WizardEnds ends;

    void SetUp() override {
        StockOnFirmsim::SetUp();
        nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
        phone.window->setRootViewController(nav);
        phone.window->layoutIfNeeded();
        foundation::UserDefaults::standard().setString(html::WebPolicy::kTrustedWebHostsSetting, "127.0.0.1");
    }
    void TearDown() override {
        foundation::UserDefaults::standard().removeObjectForKey(html::WebPolicy::kTrustedWebHostsSetting);
        phone.window->setRootViewController(nullptr);
        nav.reset();
        StockOnFirmsim::TearDown();
    }

    std::shared_ptr<EContractSignController> pushWizard(EContractSignController::Record record) {
        auto wizard = std::make_shared<EContractSignController>(std::move(record));
        wizard->setDelegate(&ends);
        nav->pushViewController(wizard, false);
        phone.window->layoutIfNeeded();
        return wizard;
    }
    // The message of the alert titled so (pressing its first button).
    std::string alertTitled(const std::string& title) {
        if (!waitFor([&] { return modals.top() && modals.top()->title() == title; })) return "<no " + title + ">";
        const std::string message = modals.top()->message();
        modals.press(0);
        return message;
    }
    // Drops the customer's fund account at a fund company.
    void closeTaAccount(const std::string& tacode) {
        books->with([&](firmsim::counter::Counter& c) {
            auto& accounts = firmsim::counter::FundBook::of(c).of(c.customers().front()).taAccounts;
            std::erase_if(accounts, [&](const auto& a) { return a.tacode == tacode; });
        });
    }
    bool hasTaAccount(const std::string& tacode) {
        return books->with([&](firmsim::counter::Counter& c) {
            const auto& accounts = firmsim::counter::FundBook::of(c).of(c.customers().front()).taAccounts;
            return std::any_of(accounts.begin(), accounts.end(), [&](const auto& a) { return a.tacode == tacode; });
        });
    }
    // Gives the customer a grade (the questionnaire is then not due).
    void grade(const std::string& level) {
        books->with([&](firmsim::counter::Counter& c) {
            firmsim::counter::RiskBook::of(c).grades[c.customers().front().custid].push_back({"20261201", "100000", 10, level});
        });
    }
};

} // namespace econtracttest
