#pragma once

#include "firmsim/Keys.h"

#include <memory>
#include <string>

namespace firmsim {

class Server;

// The folder of the shipped resources (pubkey.bin, firmsim/demo-private.pem).
std::string defaultResourceDir();

// The key pair a server uses: the PEM file given, else the demo pair shipped
// with the resources, else one fresh pair made once per process.
std::shared_ptr<const KeyPair> serverKey(const std::string& pemFile);

// Function 100 and the session request: registration, log-on, session,
// refresh tag, menus, watch-list upload and download, disclaimer, version.
void installProtocolHandlers(Server& server);

// The demo market: quotes (31000) and news (504) over made-up stocks.
void installDemoHandlers(Server& server);
// Quote-service replies the demo market does not give (diagnosis details);
// installed with the demo market.
void installQuoteServiceHandlers(Server& server);
// The stock page's sub-pages: deal ticks; installed with the demo market.
void installStockPageHandlers(Server& server);
// The map vendor's place search and geocoder and the city list (400/1) over
// the demo offices (locator/LocatorService.h); installed with the demo market.
void installLocatorHandlers(Server& server);

} // namespace firmsim
