#pragma once

#include <memory>
#include <string>

#include "shell/kpBaseController.h"
#include "shell/kpShownSubject.h"
#include "shell/kpWaitingSign.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

class kpShowGoodsController;

// What the stock page's overlays (research reports, diagnosis) share: the
// page that opened them, their title bar (the stock's name over the
// overlay's kind, and a "返回" button that asks the page to close the
// overlay), shown upright only, and the dimmed "请稍候..." sign over the
// overlay while a reply is awaited, with words in its place when the reply
// fails. Each overlay reads only the answers for the stock it shows.
class kpStockOverlayController : public kpBaseController, public kpShownSubject {
public:
    ~kpStockOverlayController() override;

    void setBackControl(kpShowGoodsController* page) { backControl_ = page; }
    ui::ImageView* titlebar() const { return titlebar_.get(); }
    bool isWaiting() const { return sign_.isWaiting(); }
    const kpWaitingSign& waitingSign() const { return sign_; }

protected:
    // kind: the text under the name; nameTag, kindTag: the labels' tags;
    // animatedWait: whether the wait sign fades in.
    kpStockOverlayController(std::string kind, int nameTag, int kindTag, bool animatedWait);

    // Adds the title bar on top of the view.
    void initTitleBar();
    void setTitleName(const std::string& name);
    // Places the title bar across the top of `bounds` (hidden unless
    // upright) and the wait sign over them; answers whether upright.
    bool layoutOverlay(const gfx::Rect& bounds);
    // Whether the opening page stands upright (upright when there is none).
    bool isPortrait() const;
    void showWait();
    void hideWait();
    // The failure's words in place of the sign.
    void showFailure(const ZELBaseRequest& request);

    kpShowGoodsController* backControl_ = nullptr; // not owned: the stock page owns its overlay

private:
    std::string kind_;
    int nameTag_, kindTag_;
    bool animatedWait_;
    std::shared_ptr<ui::ImageView> titlebar_;
    std::shared_ptr<ui::Label> titleName_, titleKind_;
    kpWaitingSign sign_;

    void frontTitleBar();
};
