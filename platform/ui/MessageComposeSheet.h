#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/ModalButtonPanel.h"

namespace ui {

class Label;

// The message composer as the user sees it: a sheet over the whole window
// with "取消" and "发送" in its bar, the recipient and the prefilled text.
// "发送" sends (the message fails when it has nowhere to go: no recipient or
// no text); "取消" cancels. Either ends the device's pending draft
// (device::SmsComposer::finishPending), which takes the sheet away and
// tells the app.
//
// install() makes the device's composer show this sheet in the key window
// for every draft; the application installs it when it starts.
class MessageComposeSheet : public ModalButtonPanel {
public:
    static constexpr int kCancelIndex = 0;
    static constexpr int kSendIndex = 1;

    MessageComposeSheet(std::vector<std::string> recipients, std::string body);
    ~MessageComposeSheet() override;

    static void install();
    // The sheet on screen, if any.
    static MessageComposeSheet* shown();

    const std::vector<std::string>& recipients() const { return recipients_; }
    const std::string& body() const { return body_; }

    // ---- Modal
    ModalKind modalKind() const override { return ModalKind::Other; }
    std::string title() const override { return "新信息"; }
    std::string message() const override { return body_; }
    void modalWillShow(Window& window) override;

    void layoutSubviews() override;

private:
    std::vector<std::string> recipients_;
    std::string body_;
    std::shared_ptr<View> bar_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> toLabel_;
    std::shared_ptr<Label> recipientLabel_;
    std::shared_ptr<View> line_;
    std::shared_ptr<View> bubble_;
    std::shared_ptr<Label> bodyLabel_;

    void notifyClicked(int buttonIndex) override;
};

} // namespace ui
