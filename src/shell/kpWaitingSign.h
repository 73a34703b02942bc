#pragma once

#include <memory>
#include <string>

namespace ui {
class ProgressHUD;
class View;
} // namespace ui

class ZELBaseRequest;

// The sign a screen lays over its view while it waits for an answer (the
// dimmed "请稍候..." box with its spinner), and the words that take its
// place when the wait ends in a failure. The words neither dim the screen
// nor stop its touches: back buttons, arrows and pulls stay usable, and the
// words stay until the screen waits again or hides them.
class kpWaitingSign {
public:
    static constexpr const char* kWaitingText = "请稍候...";
    // What a failure says when it carries no text of its own.
    static constexpr const char* kFailedText = "下载失败！";

    kpWaitingSign() = default;
    ~kpWaitingSign();
    kpWaitingSign(const kpWaitingSign&) = delete;
    kpWaitingSign& operator=(const kpWaitingSign&) = delete;

    // The sign over `view`, below its first `top` points (a title bar there
    // stays free), in front of the view's other subviews.
    void show(ui::View& view, double top = 0, bool animated = false);
    // Words in place of the sign (shown afresh when none is up).
    void showWords(ui::View& view, const std::string& words, double top = 0);
    void hide();
    // Lays the sign or its words over `view` again (after a layout change).
    void layout(ui::View& view, double top = 0);

    bool isWaiting() const;
    bool showsWords() const;
    // The words shown; empty while waiting or hidden.
    const std::string& words() const { return words_; }
    ui::ProgressHUD* hud() const { return hud_.get(); }

    // The words of a failed answer: its own message, else kFailedText.
    static std::string failureWords(const ZELBaseRequest& request);

private:
    std::shared_ptr<ui::ProgressHUD> hud_;
    std::string words_;

    void place(ui::View& view, double top);
};
