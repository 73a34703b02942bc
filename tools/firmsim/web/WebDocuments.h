#pragma once

#include <string>

namespace firmsim {

class Server;

// The demo documents a counter names by address: pages under
// resources/firmsim/web/ served by plain GET at "/web/<name>", and the
// app's own pictures at "/web/img/<name>" (from resources/images/).
//
// A counter reply names a document by its full address on this server,
// which the client fetches over HTTP beside its protocol connection:
//   row["webaddr"] = webDocumentAddress(call.server, kAgreementDocument);
inline constexpr const char* kAgreementDocument = "agreement.html";   // e-signature agreement (20 KB)
inline constexpr const char* kRiskDisclosureDocument = "risk.html";   // fund risk disclosure
inline constexpr const char* kContractDocument = "contract.html";     // fund contract
inline constexpr const char* kCalculatorDocument = "calculator.html"; // cash product calculator
inline constexpr const char* kHelpDocument = "help.html";             // registration and use help

// Installs the "/web/" route; installed with the demo handlers. folder
// holds the pages (default: the shipped ones).
void installWebDocuments(Server& server, const std::string& folder = {});

// "http://127.0.0.1:<port>/web/<name>" of a running server.
std::string webDocumentAddress(const Server& server, const std::string& name);

} // namespace firmsim
