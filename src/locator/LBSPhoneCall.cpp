/*
 * Filters the phone text, gives up if nothing is left, and otherwise answers with whatever openURL
 * returned.
 */
#include "locator/LBSPhoneCall.h"

#include "foundation/Format.h"
#include "shell/filterPhoneNumber.h"
#include "ui/Application.h"

bool LBSCallPhone(const std::string& phoneText) {
    const std::string digits = filterPhoneNumber(phoneText);
    if (digits.empty()) return false;
    return ui::Application::sharedApplication().openURL(foundation::format("tel:%@", digits));
}
