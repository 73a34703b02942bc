/*
 * Builds the identifier keys of quote requests and handles their URL text.
 */
#include "quote/ZELBaseRequest.h"

#include "foundation/Text.h"
#include "quote/ZELStock.h"

#include <cstdio>

// Calls the virtual keyName, so it must run no earlier than the constructor of the class that
// overrides it. The address keeps the keys of two live requests of one class apart.
void ZELBaseRequest::setUp(ZELQuoteObserver* anObserver) {
    observer = anObserver;
    char address[2 + 2 * sizeof(void*) + 1];
    std::snprintf(address, sizeof address, "%llx",
                  static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(this)));
    idkey = std::string(keyName()) + "[" + address + "]";
}

// Only the first "?" counts: "a?b?c" gives "b?c", and "a?" gives an empty text.
std::string ZELCutAtQuestion(const std::string& text) {
    auto q = text.find('?');
    return q == std::string::npos ? text : text.substr(q + 1);
}

std::string ZELPercentEscape(const std::string& text) {
    // Letters, digits and the characters that URLs use as they stand.
    return foundation::text::percentEscape(text, "!#$&'()*+,-./:;=?@_~");
}

std::string ZELEscapeValue(const std::string& value) {
    return foundation::text::percentEscape(value);
}

std::optional<std::int32_t> ZELContSfunc(const std::string& link) {
    auto at = link.find("cont_sfunc=");
    if (at == std::string::npos) return std::nullopt;
    return foundation::text::intValue(link.substr(at + 11));
}
