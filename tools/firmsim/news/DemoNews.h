#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace firmsim {

class Server;

namespace news {

// One headline of a demo news column.
struct Headline {
    std::int32_t id = 0;
    std::string title;
    std::string date; // "yyyy-MM-dd HH:mm:ss.0" on the GMT+8 clock
    std::string digest;
};

// The headlines of the demo column answered by list function `listFunction`
// (1, 3 or 5), newest first, dated back from `now` on the GMT+8 clock: the
// first few fall on today, the rest on the days before.
std::vector<Headline> columnHeadlines(int listFunction, std::time_t now);

// "yyyy-MM-dd HH:mm:ss" of a moment on the GMT+8 clock.
std::string gmt8Text(std::time_t moment);

} // namespace news

// The news columns (504 with the columns' list and article functions; any
// column's article function answers any article by its id), the
// customer's favourites (95 list, 92 add, 93 remove) and article ratings
// (91). Favourites and ratings are kept per server, per customer id.
void installNewsHandlers(Server& server);

} // namespace firmsim
