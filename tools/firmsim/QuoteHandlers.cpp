// Demo replies of the quote service that the demo market leaves out. The
// stock diagnosis (504/82, 504/83) lives with the stock page's demo data.
#include "firmsim/Server.h"
#include "firmsim/ServerSetup.h"

namespace firmsim {

void installQuoteServiceHandlers(Server&) {}

} // namespace firmsim
