#pragma once

// Connects the shell to the screens and services above it: the main tab
// bar, the trade login and lock, push registration, the stock search and the
// branch locator.
void InstallAppServices();
