#pragma once

namespace ui {
class ViewController;
}

// What the pages reachable from the pop-up menu do when they appear: the
// main tab bar and the navigation bar are shown.
void ShowBarsForPopupPage(ui::ViewController& page);

// The back button of a page: at the root of its tab (also when the tab is
// shown through the "more" list, whose own list lies below the root) it
// selects the tab the page was reached from and answers true; deeper in a
// stack it answers false and the caller pops.
bool ReturnFromPopupPage(ui::ViewController& page);
