#pragma once

#include <memory>

#include "shell/kpBaseController.h"
#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/View.h"

// PLACEHOLDER until the stock search is built: the search bar and its text
// field exist, the screen says the function is not available yet and a
// "返回" button closes it. No search is made.
class kpSearchBar : public ui::View {
public:
    explicit kpSearchBar(const gfx::Rect& frame);
    ui::TextField* textField() const { return textField_.get(); }
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::TextField> textField_;
};

class kpSearchController : public kpBaseController {
public:
    kpSearchController();
    ~kpSearchController() override;

    // Exists once the view has loaded.
    kpSearchBar* SearchBar() const { return searchBar_.get(); }
    // Add mode (a found stock joins the watch list) is kept for the real
    // screen.
    bool bForAdd() const { return bForAdd_; }
    void setBForAdd(bool on) { bForAdd_ = on; }

    void loadView() override;
    void close();

private:
    std::shared_ptr<kpSearchBar> searchBar_;
    std::shared_ptr<ui::Button> back_;
    bool bForAdd_ = false;
};
