#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Geometry.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/SubViewMethod.h"

class SMTradeSubView;

// The numbers a recipe passes after the frame; a number the recipe does not
// carry reads 0.
struct TradePageArgs {
    gfx::Rect frame;
    std::vector<std::int32_t> parameter;
    std::int32_t at(std::size_t index) const { return index < parameter.size() ? parameter[index] : 0; }
};

// Builds trade pages from their recipes. Pages live in the screen folders
// above the framework, so each folder registers its pages by class name and
// initialiser, one line a page, in a registration function that the app
// calls at start-up (tests call it too):
//
//   void RegisterStockTradePages() {
//       TradePageRegistry::add<StockCDView>("StockCDView");                       // initWithFrame:
//       TradePageRegistry::addWithType<StockBSView>("StockBSView");               // initWithFrame:withType:
//       TradePageRegistry::addWithType<StockTransferHomeView>("StockTransferHomeView", "initWithFrame:bsView:");
//   }
//
// A recipe whose class nobody registered builds the "not open yet" page, so
// every menu entry opens something while its pages are being written; a
// registered class asked for an initialiser it was not registered with
// builds nothing (the container keeps the page it shows).
class TradePageRegistry {
public:
    using PageMaker = std::function<std::shared_ptr<SMTradeBaseView>(const TradePageArgs& args)>;
    using ContainerMaker = std::function<std::shared_ptr<SMTradeSubView>(
        const gfx::Rect& frame, std::vector<std::string> titles, std::vector<SubViewMethod> pages)>;

    // ---- Registration (a later registration of the same pair replaces it)
    static void add(const std::string& className, const std::string& initialiser, PageMaker maker);
    // A page built by Page(frame).
    template <class Page>
    static void add(const std::string& className) {
        add(className, SubViewMethod::kInitWithFrame,
            [](const TradePageArgs& args) { return std::make_shared<Page>(args.frame); });
    }
    // A page built by Page(frame, first number).
    template <class Page>
    static void addWithType(const std::string& className,
                            const std::string& initialiser = SubViewMethod::kInitWithFrameWithType) {
        add(className, initialiser,
            [](const TradePageArgs& args) { return std::make_shared<Page>(args.frame, args.at(0)); });
    }
    // A sub-menu container class of its own (the fund and product menus);
    // unregistered container classes build the plain SMTradeSubView.
    static void addContainer(const std::string& className, ContainerMaker maker);

    // ---- Building
    static bool isRegistered(const std::string& className);
    static bool isRegistered(const std::string& className, const std::string& initialiser);
    // The recipe's page with the frame: built by its maker, the "not open
    // yet" page when the class is not registered, null when the class is
    // registered without that initialiser.
    static std::shared_ptr<SMTradeBaseView> make(const SubViewMethod& recipe, const gfx::Rect& frame);
    static std::shared_ptr<SMTradeSubView> makeContainer(const std::string& className, const gfx::Rect& frame,
                                                         std::vector<std::string> titles,
                                                         std::vector<SubViewMethod> pages);

    // Every registered page as a recipe (class and initialiser, no numbers),
    // in name order: for tools that visit each page.
    static std::vector<SubViewMethod> registeredPages();

    // Tests: forgets every registration but the framework's own pages.
    static void resetForTesting();
};
