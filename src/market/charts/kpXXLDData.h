#pragma once

#include "quote/ZELStock.h"

// One marker of the information mine (信息地雷): a news item tied to a minute
// of the trading day. `time` is the minute as whole minutes since midnight,
// in text; `content` is the item's text once fetched. The chart keeps its
// markers packed (kpMarkerList) and hands out one as this record, a copy.
struct kpXXLDData {
    ZELFieldValue strCode;
    ZELFieldValue date;
    ZELFieldValue time;
    ZELFieldValue xxldID;
    ZELFieldValue title;
    ZELFieldValue content;
};
