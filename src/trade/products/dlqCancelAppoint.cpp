/*
 * Configures the shared contract list for one action; the query, confirmation, submit and refresh
 * all run in dlqContractActionList.
 */
#include "trade/products/dlqCancelAppoint.h"

dlqCancelAppoint::dlqCancelAppoint(const gfx::Rect& frame)
    : dlqContractActionList(frame, {"dlqRequestQXYYQuery", "4", "dlqRequestQXYYConfirm", 1520, "D",
                                    "取消提前购回预约", "取消该笔合约的提前购回预约,是否确认?",
                                    "取消预约确认", "委托已提交，委托序号为%@", "预约流水查询"}) {}
