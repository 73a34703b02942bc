/*
 * Keeps one program-wide pointer to the first responder, which a taker may claim only after the
 * holder resigns, and forwards unhandled touches to the next responder until the chain ends.
 */
#include "ui/Responder.h"

namespace ui {

namespace {
Responder* gFirstResponder = nullptr;
}

Responder::~Responder() {
    // Without this the global would point at a destroyed object, and the next
    // becomeFirstResponder() would call into it.
    if (gFirstResponder == this) gFirstResponder = nullptr;
}

bool Responder::becomeFirstResponder() {
    if (gFirstResponder == this) return true;
    if (!canBecomeFirstResponder()) return false;
    // The holder is asked last, so a responder that cannot take the role never costs the holder
    // its own.
    if (gFirstResponder && !gFirstResponder->resignFirstResponder()) return false;
    gFirstResponder = this;
    return true;
}

bool Responder::resignFirstResponder() {
    if (gFirstResponder != this) return true;
    if (!canResignFirstResponder()) return false;
    gFirstResponder = nullptr;
    return true;
}

bool Responder::isFirstResponder() const {
    return gFirstResponder == this;
}

Responder* Responder::firstResponder() {
    return gFirstResponder;
}

void Responder::touchesBegan(const TouchSet& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesBegan(touches, event);
}
void Responder::touchesMoved(const TouchSet& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesMoved(touches, event);
}
void Responder::touchesEnded(const TouchSet& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesEnded(touches, event);
}
void Responder::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (auto* next = nextResponder()) next->touchesCancelled(touches, event);
}

} // namespace ui
