#pragma once

#include "shell/kpNotOpenPage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/ViewController.h"

struct ZELMenuInfo;

// How the main tab bar makes the root screens that live in the screen layers
// above the shell (quote lists, menus, news, the locator; the trade login
// comes from QuorvelServices).
// The application installs the real makers at start-up; until then the
// defaults make the stand-ins below, so the shell runs and tests on its own.
struct kpTabRoots {
    // The watch list: menu id, title, sort id, list style, split type.
    std::function<std::shared_ptr<ui::ViewController>(std::int32_t menuId, const std::string& title,
                                                      std::int32_t sortId, std::int32_t listStyle,
                                                      std::int32_t splitType)>
        watchList;
    // A server menu screen for the item (null: a menu screen given no item).
    std::function<std::shared_ptr<ui::ViewController>(std::shared_ptr<ZELMenuInfo> item)> menu;
    std::function<std::shared_ptr<ui::ViewController>()> news;
    // The branch-office map (hides the bottom bar when pushed).
    std::function<std::shared_ptr<ui::ViewController>()> nearby;
    // Whether the controller is the stock detail page (the one screen that
    // rotates).
    std::function<bool(const ui::ViewController&)> isStockDetailPage;
    // Whether a navigation controller with this root shows its bar (the menu
    // screens and the trade login do).
    std::function<bool(const ui::ViewController&)> showsNavigationBar;
    // Marks a screen of a layer above the shell as being popped away, so
    // that a late reply is ignored (the shell's own base screens are marked
    // directly).
    std::function<void(ui::ViewController&)> markPreReleased;
};

// The makers in use; reset restores the stand-ins.
kpTabRoots& TabRoots();
void ResetTabRootsToStandIns();

// STAND-IN until the quote list and menu screens are built: a screen that
// names the list or menu it stands for and says it is not available yet.
// The real screens replace it through TabRoots().
class kpQuoteListStandIn : public kpNotOpenPage {
public:
    enum class Kind { WatchList, Menu };
    kpQuoteListStandIn(Kind kind, std::string title, std::int32_t menuId, std::int32_t listStyle);

    Kind kind() const { return kind_; }
    std::int32_t menuId() const { return menuId_; }
    std::int32_t listStyle() const { return listStyle_; }

private:
    Kind kind_;
    std::int32_t menuId_;
    std::int32_t listStyle_;
};

// STAND-IN for a screen of a later layer (news, trade login, locator) until
// the application installs the real one: a title and a note that the
// function is not available yet.
class kpUnavailableStandIn : public kpNotOpenPage {
public:
    explicit kpUnavailableStandIn(std::string title) : kpNotOpenPage(std::move(title)) {}
};
