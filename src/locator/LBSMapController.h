#pragma once

#include "ui/ViewController.h"

// PLACEHOLDER until the branch-office locator is built: the map screen of
// the "身边澄屿" tab, saying that the function is not available yet.
class LBSMapController : public ui::ViewController {
public:
    LBSMapController();
    void loadView() override;
};
