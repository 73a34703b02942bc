#pragma once

// Installs the news tab's root screen in the main tab bar's makers, and
// lets a pop to the root mark the news screens being popped away.
void InstallNewsTabRoots();
