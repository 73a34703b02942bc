/*
 * Copies the ASCII digits of a text, dropping everything else: "400-880-8888" becomes
 * "4008808888".
 */
#include "shell/filterPhoneNumber.h"

std::string filterPhoneNumber(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    return digits;
}
