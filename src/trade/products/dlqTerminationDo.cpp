/*
 * Only fills in the Spec: contracts come with qrytype "2", and checkIn keeps its default.
 */
#include "trade/products/dlqTerminationDo.h"

dlqTerminationDo::dlqTerminationDo(const gfx::Rect& frame)
    : dlqContractActionList(frame, {"dlqRequestZZXZQuery", "2", "dlqRequestZZXZConfirm", 152, "1", "终止续做",
                                    "终止该笔澄利通业务的续做,是否确认?", "交易确认提示", "委托已提交."}) {}
