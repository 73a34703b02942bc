/*
 * Hands out one bridge for the whole process, built on first use.
 */
#include "quote/ZELShellBridge.h"

ZELShellBridge& ZELShellBridge::shared() {
    static ZELShellBridge bridge;
    return bridge;
}
