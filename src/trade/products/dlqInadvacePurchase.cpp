/*
 * Only fills in the Spec: contracts come with qrytype "1", and checkIn keeps its default "委托查询".
 */
#include "trade/products/dlqInadvacePurchase.h"

dlqInadvacePurchase::dlqInadvacePurchase(const gfx::Rect& frame)
    : dlqContractActionList(frame, {"dlqRequestTQGHQuery", "1", "dlqRequestTQGHConfirm", 152, "0", "提前购回",
                                    "提前终止该笔澄利通业务,将按照提前购回年收益率计算,是否确认?", "交易确认提示",
                                    "委托已提交."}) {}
