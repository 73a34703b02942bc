#pragma once

#include <cstdint>

// Names shared by the quote lists and the screens that open them.

// The list-style notification and the watch-list notifications.
inline constexpr const char* kUploadListTypeNotification = "uploadListType";
inline constexpr const char* kUpdateZxgNotification = "updateZxg_content";
inline constexpr const char* kUploadZxgNotification = "uploadzxg_content";
inline constexpr const char* kDownloadZxgNotification = "downloadzxg_content";

// `menuType` of a quote list.
inline constexpr std::int32_t kListMenuTypeOrdinary = 0;
// The price request leaves the link's class as it is.
inline constexpr std::int32_t kListMenuTypeKeepClass = 1;
// The fund list of one fund company (the fund request, not the price request).
inline constexpr std::int32_t kListMenuTypeFundCompany = 2;
// The menu id a fund company's list is made with.
inline constexpr std::int32_t kFundCompanyListId = 2;

// `type` of a quote list's group set.
inline constexpr std::uint8_t kGroupTypePlain = 0;
inline constexpr std::uint8_t kGroupTypeSectors = 1; // built from the sector-list menu
inline constexpr std::uint8_t kGroupTypeNoGraph = 2; // no style button, no mini charts

// Titles the lists know by name.
inline constexpr const char* kWatchListTitle = "我的自选";
inline constexpr const char* kFallbackGroupTitle = "列表";
// The key-index list always shows in list style and has no style button.
inline constexpr const char* kKeyIndexListTitle = "重点指数";

// A list shown while a tab past this index is selected is fetched once.
inline constexpr int kLastRefreshingTabIndex = 6;
// The market tab, whose second screen goes back by popping.
inline constexpr int kMarketTabIndex = 1;

// The watch list's columns before its first reply: "现价", "涨跌", "涨跌幅",
// "成交量".
inline constexpr std::int32_t kWatchListFixedColumns = 4;
