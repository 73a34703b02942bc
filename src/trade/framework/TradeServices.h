#pragma once

// Installs what the shell asks of the trade side (QuorvelServices): the
// trade tab's login screen, the quick trade and landscape notice of the
// stock page, and what the idle lock needs (is a login active, is the lock
// screen up, the lock minutes, lock now).
void InstallTradeServices();
