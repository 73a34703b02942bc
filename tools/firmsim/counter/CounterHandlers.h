#pragma once

#include "firmsim/Handlers.h"
#include "firmsim/counter/Counter.h"

#include <memory>

namespace firmsim {
class Server;
}

// The counter's function groups, one file each. A new group adds its file
// and its line here and in TradeCounter.cpp.
namespace firmsim::counter {

// 501/44: the branch-office list.
void installBranchHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 181/1 captcha, 500/500 login, 500/501 unlock.
void installLoginHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/704: the reserved information.
void installReserveInfoHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/160, 500/161, 500/162 the risk questionnaire, answers and grades;
// 500/301, 500/217, 500/219 the e-signature agreement, its signing and list.
// Install after installPermissionHandlers: 500/161 passes its surveys on.
void installRiskSurveyHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/245, 500/255 fund e-contracts and signed ones; 500/244 risk match,
// 500/246 contract documents, 500/248 signing, 500/250 and 500/251 fund account opening.
void installEContractHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 501/29: push-token registration.
void installPushHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/4, 500/5, 500/181, 500/182: stock information and maximum quantities.
void installStockInfoHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/6 stock orders, 500/8 the day's orders.
void installOrderHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/3 positions, 500/124 cost reset.
void installPositionHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/121 cancellable orders, 500/7 and 500/180 cancels.
void installCancelHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/125 orders of a range, 500/9 and 500/10 deals, 500/54 the statement.
void installQueryHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/6 financing buy and short sell, 500/131 short-sellable list, the credit
// view of 500/4, 500/5 and 500/182 (installed after the stock handlers).
void installMarginOrderHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 600/275 debt of a currency, 500/76 cash repayment.
void installMarginRepayHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/6 buy to return ("B"), return in kind ("3") and sell to repay ("b"),
// their view of 500/4 and 500/5, 500/72 open contracts.
void installMarginRefundHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/6, 500/4 and 500/181 with bsflag "0s" and "0t": collateral transfers.
void installCollateralTransferHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/205 warrant information, 500/4 of an exercise code, 500/6 with bsflag "7".
void installWarrantHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/228, 500/227, 500/229: order and deal summaries.
void installSummaryHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/4, 500/181 and 500/6 of the bond business: repos, pledges,
// conversions and put-backs (install after the stock handlers).
void installBondOrderHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 501/45 new shares; 500/4 and 500/6 of a new share's code (install after
// the stock handlers).
void installIpoHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/203, 500/208, 500/207: bond repos, pledge store, standard bonds.
void installBondHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 31000/30: the order panel's quote.
void installPanelQuoteHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// The branded products on the product book: 100/97, 500/150, 500/151, 500/152,
// 500/153, 500/159, 500/111, 500/218, 500/260, 500/264, 500/265, 500/1520.
void installProductHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// The cash-management product (澄利通): its calls of the shared product functions, 500/154..158, 500/169, 500/171, 500/2001.
void installCashManagementHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// Cash products: 500/212, 500/213, 500/215, 500/216, and their shares under 500/41.
void installCashProductHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/20 bank links, 500/122 fund accounts, 500/114 and 500/115 own-account transfers, 500/118 their log.
void installOwnTransferHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/209 permissions, 500/210 their agreements, 500/211 grant, 500/161 survey answers, 500/175 grade.
void installPermissionHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// The share-transfer market: 500/130 quotes, its codes' 500/4, 500/5 and 500/181
// (installed after the stock and margin handlers); its orders, 500/111 with
// bsflag 1E to 1J, reach handleShareTransferOrder through the product handler.
void installShareTransferHandlers(Server& server, const std::shared_ptr<Counter>& counter);
bool isShareTransferOrder(const Call& call);
Reply handleShareTransferOrder(const Call& call, Counter& counter);
// Open-end funds: 504/24, 100/24, 500/34, 500/35, 500/36, 500/38, 500/39,
// 500/41, 500/102.
void installFundHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// Open-end fund lists and cancels: 500/37, 500/42, 500/43, 500/45, 500/50, 500/55.
void installFundQueryHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// Regular investment plans: 500/60 the list, 500/61 apply and delete.
void installFundPlanHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// Listed funds, tender offers and ETF subscriptions by business flag on
// 500/4, 500/5, 500/182 and 500/6 (installed after the stock and margin
// handlers), 500/302, 500/220, 500/230 and 500/231.
void installListedFundHandlers(Server& server, const std::shared_ptr<Counter>& counter);

// 500/12 trade password, 500/13 fund password.
void installPasswordHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/21 bank transfers, 500/116 bank balance, 500/22 their log.
void installBankTransferHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 600/74 credit assets, 600/72 closed contracts, 500/77 eligible and 500/78 collateral securities.
void installCreditQueryHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/2 funds, 500/100 shareholder accounts, 500/126 delivery, 500/23 allotment numbers, 500/25 lottery results.
void installAccountQueryHandlers(Server& server, const std::shared_ptr<Counter>& counter);
// 500/212 proposals, 500/213 a vote, 500/214 the customer's votes, 500/215 vote statistics (other calls under
// these numbers go to the handlers installed before: install after the products).
void installVoteHandlers(Server& server, const std::shared_ptr<Counter>& counter);

} // namespace firmsim::counter
