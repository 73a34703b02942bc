#pragma once

#include "quote/stockSelf.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The user's watch list (at most 100 stocks, no two with the same code and
// market) and the recently viewed list (newest first, at most 30, no two with
// the same code). Both live for the process; only the watch list is stored.

inline constexpr std::size_t kWatchListLimit = 100;
inline constexpr std::size_t kRecentListLimit = 30;

// List types of the load and save functions.
enum StockListType : std::int32_t { StockListWatch = 0, StockListRecent = 1, StockListNone = 2 };

std::vector<stockSelf>& WatchList();
std::vector<stockSelf>& RecentList();

void AddStockToList(const std::string& code, std::int32_t market, const std::optional<std::string>& name,
                    bool toWatchList, bool toRecentList, bool atFront);
void AddRecentStock(const stockSelf* stock);
bool IsInWatchList(const std::string& code, std::int32_t market);
// Removes the first stock with the same code and market.
bool RemoveFromWatchList(const stockSelf& stock);
// Empties the watch list and adds the two seed indices 000001 and 399001.
void ResetWatchListToSeeds();

// Loads a stored list (newest layout, else the middle one, else the oldest)
// into the list of the type; answers the stored count, or the new length
// after the watch list was reset to its seeds.
std::int32_t LoadStockList(std::int32_t listType, const std::string& prefix);
// Writes the list of the type in the newest layout: the count and every
// record in one write of the settings file, so that a kill or a full
// storage leaves the stored list as it was or as it is now, never a mix.
// False when it could not be written: the list of the type is then put
// back to what is stored, and StockListNotSavedText() tells the customer.
// An unavailable store, list type 2 and an empty list write nothing (true).
bool SaveStockList(std::int32_t listType, const std::string& prefix);
// The words for a list that could not be saved, with why.
std::string StockListNotSavedText();

// A code number as text: zero-padded to 3 to 6 digits, else plain.
std::string FormatCodeDigits(std::int64_t number, std::int64_t digits);

// The plain record of the newest layout, and its reading (none when cut short).
std::vector<std::uint8_t> StockListRecord(const stockSelf& stock);
std::optional<stockSelf> ParseStockListRecord(const std::vector<std::uint8_t>& record);
