#pragma once

#include "quote/ZELManager.h"

// How the quote service meets the network front: the sender that hands a
// request to the network, and the hooks through which the log-on answer and
// the network's own session and refresh-tag replies reach each other.

// Hands a request to the shared network under its identifier key (nothing
// before the network exists).
ZELManager::Sender ZELNetworkSender();
// Hands on what the shared network has received and not yet handled
// (nothing before the network exists).
ZELManager::Reader ZELNetworkReader();
// Points the log-on hooks at the kit and the network's hooks at the quote
// service's state: all of them when `replace`, else only those not set yet.
void ZELInstallLogonHooks(bool replace);
