#pragma once

#include "quote/stockSelf.h"

#include <memory>
#include <string>

namespace ui {
class AlertView;
}

// Shows an alert with the title and message, no delegate and the one
// button "关闭". Returns it (null when no window can show it).
std::shared_ptr<ui::AlertView> ShowMessageAlert(const std::string& title, const std::string& message);
// Whether the main tab bar is in portrait (or upside-down portrait); true
// before there is one.
bool IsPortrait();
float PointDistance(float x1, float y1, float x2, float y2);
// A new text equal to the stock's code (empty without a stock).
std::string CopyStockCode(const stockSelf* stock);
// A server text with every two-character sequence backslash and "n" made a
// line break (upgrade notes, tips).
std::string ExpandLineBreaks(const std::string& text);
// Start-up's retry: when the network has no connection up, it reads its
// server list again and connects anew (the connection notifications follow
// as at launch). Answers whether a connection is up already.
bool ReconnectNetworkForStartup();
