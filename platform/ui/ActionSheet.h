#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/ModalButtonPanel.h"

namespace ui {

class ActionSheet;
class Button;
class Label;

// Told of an action sheet's buttons; only the members overridden do
// anything. As with alerts, a delegate that goes away before the sheet
// clears itself (sheet.setDelegate(nullptr)).
class ActionSheetDelegate {
public:
    virtual ~ActionSheetDelegate() = default;
    virtual void clickedButtonAtIndex(ActionSheet& actionSheet, int buttonIndex) {}
    virtual void willPresentActionSheet(ActionSheet& actionSheet) {}
    virtual void didPresentActionSheet(ActionSheet& actionSheet) {}
    virtual void willDismissWithButtonIndex(ActionSheet& actionSheet, int buttonIndex) {}
    virtual void didDismissWithButtonIndex(ActionSheet& actionSheet, int buttonIndex) {}
    virtual void actionSheetCancel(ActionSheet& actionSheet) {}
};

enum class ActionSheetStyle { Automatic, Default, BlackTranslucent, BlackOpaque };

// A panel that rises from the bottom of the screen, as wide as the view it
// is shown in, with a title and a column of buttons: the destructive button
// first (index 0), then the others in order, then the cancel button last.
//
// It also hosts panels: views added to the sheet lie above its own, and
// setting its bounds while shown resizes it with its bottom edge kept on the
// bottom of the screen, so a toolbar and picker (or a keypad) added at
// the top of a sheet sized to them fill it.
class ActionSheet : public ModalButtonPanel {
public:
    ActionSheet();
    ActionSheet(std::string title, ActionSheetDelegate* delegate,
                std::optional<std::string> cancelButtonTitle,
                std::optional<std::string> destructiveButtonTitle,
                std::vector<std::string> otherButtonTitles = {});
    ~ActionSheet() override;

    void setTitle(std::string title);
    ActionSheetDelegate* delegate() const { return delegate_; }
    void setDelegate(ActionSheetDelegate* delegate) { delegate_ = delegate; }
    ActionSheetStyle actionSheetStyle() const { return style_; }
    void setActionSheetStyle(ActionSheetStyle style);

    // Adds a button before the cancel button; returns its index.
    int addButtonWithTitle(std::string title);
    int destructiveButtonIndex() const { return destructiveIndex_; }
    int firstOtherButtonIndex() const;
    Label& titleLabel() const { return *titleLabel_; }

    // Shows the sheet at the bottom of view's window, across view. False
    // when the view is in no window.
    bool showInView(View& view);

    // ---- Modal
    ModalKind modalKind() const override { return ModalKind::ActionSheet; }
    std::string title() const override { return title_; }
    void modalWillShow(Window& window) override;

    void setBounds(const gfx::Rect& bounds) override;
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;

    static constexpr double kButtonHeight = 44;

private:
    std::string title_;
    ActionSheetDelegate* delegate_ = nullptr;
    ActionSheetStyle style_ = ActionSheetStyle::Automatic;
    std::shared_ptr<Label> titleLabel_;
    int destructiveIndex_ = -1;
    // The host's bottom edge and horizontal span in window coordinates.
    double anchorBottom_ = 0;
    double anchorX_ = 0;
    double anchorWidth_ = 320;
    View* pendingHost_ = nullptr;

    void init();
    std::shared_ptr<Button> makeButton(const std::string& title, int kind);
    void renumber();
    void notifyWillPresent() override;
    void notifyDidPresent() override;
    void notifyClicked(int buttonIndex) override;
    void notifyWillDismiss(int buttonIndex) override;
    void notifyDidDismiss(int buttonIndex) override;
};

} // namespace ui
