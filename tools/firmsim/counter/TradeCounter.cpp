/*
 * Puts the whole trade counter on a server by running each function group's installer over one
 * shared set of books, so an order placed through one group shows up in the queries of another.
 * The sequence of calls is part of the behaviour, because a group can look up a handler that is
 * already installed under a number and pass calls on to it. A new group that shares a function
 * number has to be placed with that in mind.
 */
#include "firmsim/counter/TradeCounter.h"

#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"

namespace firmsim {

std::shared_ptr<counter::Counter> installTradeCounter(Server& server, std::shared_ptr<counter::Counter> books) {
    counter::installBranchHandlers(server, books);
    counter::installPushHandlers(server, books);
    counter::installStockInfoHandlers(server, books);
    counter::installOrderHandlers(server, books);
    counter::installPositionHandlers(server, books);
    counter::installCancelHandlers(server, books);
    counter::installQueryHandlers(server, books);
    counter::installSummaryHandlers(server, books);
    counter::installBondHandlers(server, books);
    counter::installBondOrderHandlers(server, books);
    counter::installIpoHandlers(server, books);
    counter::installPanelQuoteHandlers(server, books);
    counter::installOwnTransferHandlers(server, books);
    counter::installPermissionHandlers(server, books);
    counter::installLoginHandlers(server, books);
    counter::installReserveInfoHandlers(server, books);
    counter::installRiskSurveyHandlers(server, books);
    counter::installEContractHandlers(server, books);
    counter::installProductHandlers(server, books);
    counter::installMarginOrderHandlers(server, books);
    counter::installShareTransferHandlers(server, books);
    counter::installMarginRepayHandlers(server, books);
    counter::installMarginRefundHandlers(server, books);
    counter::installCollateralTransferHandlers(server, books);
    counter::installWarrantHandlers(server, books);
    counter::installFundHandlers(server, books);
    counter::installFundQueryHandlers(server, books);
    counter::installFundPlanHandlers(server, books);
    counter::installListedFundHandlers(server, books);
    counter::installPasswordHandlers(server, books);
    counter::installBankTransferHandlers(server, books);
    counter::installCashManagementHandlers(server, books); // after the product and fund handlers: it shares their functions
    counter::installCashProductHandlers(server, books);
    counter::installCreditQueryHandlers(server, books);
    counter::installAccountQueryHandlers(server, books);
    // Has to come after the groups that answer the same function numbers: it looks up their
    // handlers while installing, and would not find one that is set later.
    counter::installVoteHandlers(server, books);
    // The same pointer that the handlers captured, so changes made through it show in their
    // replies.
    return books;
}

} // namespace firmsim
