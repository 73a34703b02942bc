#pragma once

#include "shell/kpBaseController.h"

// The help page on registration and activation ("软件注册与激活").
class kpRegHelpViewController : public kpBaseController {
public:
    static constexpr int kLogoTag = 100;
    static constexpr int kTitleTag = 101;
    static constexpr int kWebTag = 102;
    static constexpr int kBackTag = 103;
    static constexpr int kTextTag = 104;
    // The setting that holds the help text (the "App Start" text), and its
    // default.
    static constexpr const char* kHelpTextSetting = "QuorvelAppStartText";

    kpRegHelpViewController();

    void viewDidLoad() override;
    bool implementsSendPackage() const override { return false; }
    void actionBack();
};
