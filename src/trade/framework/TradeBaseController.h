#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/kpBaseController.h"
#include "trade/framework/TradeRequester.h"
#include "ui/ActionSheet.h"
#include "ui/AlertView.h"

namespace ui {
class ActivityIndicatorView;
}

// Base of the trade screens that are screen controllers (the trade login,
// the trade menus, the second login screen): a kpBaseController whose
// refresh timers do nothing, so no trade screen polls the quote service.
// It offers the controllers the pages' kinds of alerts (type 8 reads
// "确认"/"返回" here), an action sheet and an alert that host any view, a
// network-error alert, and a request observer like the pages'.
class TradeBaseController : public kpBaseController,
                           public ui::AlertViewDelegate,
                           public ui::ActionSheetDelegate,
                           public TradeRequestHost {
public:
    TradeBaseController();
    ~TradeBaseController() override;

    // ---- The quote base's timers, turned off
    void startTimer() override {}
    void stopTimer() override {}
    void restartTimer() {
        stopTimer();
        startTimer();
    }
    void refresh() {}

    // ---- Hooks
    virtual void alertView(ui::AlertView& alert, int buttonIndex) {}
    virtual void action(int code) {}
    virtual void errorAction(std::int16_t code, const std::string& message);
    // "网络错误" with the text and "关闭".
    virtual void netError(const std::string& message);

    // ---- Alerts (the controller as delegate, tag 0)
    void showAlertWithButton(const std::string& title, const std::string& message, int type);
    void showAlertMsg(const std::string& title, const std::string& message, float seconds);
    void showAlertWithList(const std::string& title, const std::string& message,
                           const std::vector<std::string>& buttons);
    // Dismisses the held alert as if button 0 were pressed, and forgets it.
    void performDismiss();
    ui::AlertView* m_baseAlert() const { return baseAlert_.lock().get(); }

    // ---- Hosted views
    // An action sheet ("完成", "取消") hosting the content in the superview of
    // the controller's view; content at y 0 moves 15 points up first.
    void showSheetView(const std::shared_ptr<ui::View>& content);
    void dismissSheetView();
    // An alert with empty texts and one empty button hosting the content.
    void showAlertView(const std::shared_ptr<ui::View>& content);
    void dismissAlertView();
    static ui::ActionSheet* sharedSheet();
    static ui::AlertView* sharedAlert();

    static std::string getNibName(const std::string& name) { return name; }
    bool isIPad() const { return false; }

    TradeRequester& requests();

    // ---- Protocol answers
    void clickedButtonAtIndex(ui::AlertView& alert, int buttonIndex) override { alertView(alert, buttonIndex); }
    void tradeRequestFailed(const std::string& key, const std::string& message) override;
    void tradeRequestRefused(const std::string& key, const std::string& field) override;

    static constexpr int kAlertTypeClose = 4;
    static constexpr int kAlertTypeConfirm = 8;

protected:
    // A spinner a subclass may make.
    std::shared_ptr<ui::ActivityIndicatorView> m_waitView;

private:
    void keep(const std::shared_ptr<ui::ModalButtonPanel>& panel);

    std::weak_ptr<ui::AlertView> baseAlert_;
    std::vector<std::weak_ptr<ui::ModalButtonPanel>> panels_;
    std::unique_ptr<TradeRequester> requests_;
};
