#pragma once

#include <vector>

namespace ui {

class Touch;
class Event;

// The touches a responder is handed in one call, in the order the window
// dispatched them. The pointers stay valid for the duration of the call.
using TouchSet = std::vector<Touch*>;

// Anything that can take part in event handling: views, controllers, the
// window and the application. Touches that a responder does not handle travel
// up the chain of next responders (view -> its controller -> superview ...).
//
// One responder at a time is the first responder: the one that receives typed
// text (see TextInput). A responder that is destroyed while first responder
// gives the role up on its own.
class Responder {
public:
    Responder() = default;
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;
    virtual ~Responder();

    virtual Responder* nextResponder() const { return nullptr; }

    virtual bool canBecomeFirstResponder() const { return false; }
    virtual bool canResignFirstResponder() const { return true; }
    // Takes the first-responder role: asks the current holder to resign first
    // and fails (false) when it refuses or when this responder cannot become
    // first responder. Subclasses that override call the base.
    virtual bool becomeFirstResponder();
    // Gives the role up. Returns false when refused (canResignFirstResponder).
    virtual bool resignFirstResponder();
    bool isFirstResponder() const;
    // The current first responder, or nullptr.
    static Responder* firstResponder();

    // Touch handling. The defaults pass the call to the next responder.
    virtual void touchesBegan(const TouchSet& touches, const Event& event);
    virtual void touchesMoved(const TouchSet& touches, const Event& event);
    virtual void touchesEnded(const TouchSet& touches, const Event& event);
    virtual void touchesCancelled(const TouchSet& touches, const Event& event);
};

} // namespace ui
