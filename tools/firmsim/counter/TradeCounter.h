#pragma once

#include "firmsim/counter/Counter.h"

#include <memory>

namespace firmsim {

class Server;

// Installs the demo trade counter's function groups on the server, over the
// given books (the demo customers by default), and returns the books so that
// a test can read and change them.
std::shared_ptr<counter::Counter> installTradeCounter(Server& server,
                                                      std::shared_ptr<counter::Counter> books = counter::Counter::demo());

} // namespace firmsim
