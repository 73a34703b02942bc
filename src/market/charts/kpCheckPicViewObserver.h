#pragma once

#include <string>

// Follows the cross-hair of a chart (the quote header implements it). Every
// operation is optional: the defaults do nothing. Values come as display
// texts.
class kpCheckPicViewObserver {
public:
    virtual ~kpCheckPicViewObserver() = default;
    // The K-line chart's bar under the finger: previous close, close, high,
    // low and change.
    virtual void checkValueUpdated(const std::string& close, const std::string& price, const std::string& high,
                                   const std::string& low, const std::string& zhd) {}
    // The intraday chart's minute under the finger: previous close, price,
    // the day's high and low, change and the time ("时间 HH:MM").
    virtual void checkValueUpdated2(const std::string& close, const std::string& price, const std::string& high,
                                    const std::string& low, const std::string& zhd, const std::string& time) {}
    // Declared for observers; the charts do not send it.
    virtual void checkValueUpdated(const std::string& text) {}
    // The cross-hair is gone: show the normal quote again.
    virtual void checkValueReset() {}
};
