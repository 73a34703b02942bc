/*
 * Builds the one shared hook table on first use and ends the process through it.
 */
#include "shell/QuorvelServices.h"

#include <cstdlib>

QuorvelServices& QuorvelServices::shared() {
    static QuorvelServices services;
    return services;
}

void QuorvelServices::exit(int status) const {
    if (exitProcess) {
        exitProcess(status);
        return;
    }
    std::exit(status);
}
