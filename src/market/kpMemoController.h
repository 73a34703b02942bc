#pragma once

#include <memory>

#include "shell/kpBaseController.h"
#include "ui/TextView.h"

// A read-only text page; it shows "正在下载信息..." until its owner puts the
// text in.
class kpMemoController : public kpBaseController {
public:
    kpMemoController();

    ui::TextView* textView() const { return textView_.get(); }

    void loadView() override;
    // The text view takes the bounds of the root view.
    void layoutSubviewsForView(DelegatingView& view) override;
    void setupParam() {}
    void sendPackage() override {}
    bool implementsSendPackage() const override { return false; }

private:
    std::shared_ptr<ui::TextView> textView_;
};
