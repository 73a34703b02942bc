#include "ScriptRunner.h"

#include "device/SmsComposer.h"
#include "foundation/RunLoop.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/TestDriver.h"
#include "ui/Window.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

bool parseNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

// The view to touch for a shown text: a control that holds the text's label
// takes the touch itself.
ui::View* touchTarget(ui::View* view) {
    for (ui::View* v = view; v; v = v->superview())
        if (dynamic_cast<ui::Control*>(v)) return v;
    return view;
}

} // namespace

ScriptRunner::ScriptRunner(std::vector<std::string> lines, Finished finished)
    : lines_(std::move(lines)), finished_(std::move(finished)) {}

ScriptRunner::~ScriptRunner() {
    *alive_ = false;
}

bool ScriptRunner::readFile(const std::string& path, std::vector<std::string>& lines, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read script " + path;
        return false;
    }
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return true;
}

ui::TestDriver& ScriptRunner::driver() {
    if (!driver_) driver_ = std::make_unique<ui::TestDriver>();
    return *driver_;
}

void ScriptRunner::start() {
    schedule(0);
}

void ScriptRunner::schedule(double delay) {
    std::weak_ptr<bool> alive = alive_;
    foundation::RunLoop::main().schedule(delay, [this, alive] {
        if (!alive.expired()) step();
    });
}

void ScriptRunner::finish(int status, const std::string& message) {
    if (done_) return;
    done_ = true;
    if (finished_) finished_(status, message);
}

void ScriptRunner::step() {
    if (done_) return;
    while (next_ < lines_.size()) {
        std::string line = trim(lines_[next_]);
        if (line.empty() || line[0] == '#') {
            ++next_;
            continue;
        }
        std::size_t space = line.find(' ');
        std::string command = line.substr(0, space);
        std::string argument = space == std::string::npos ? std::string() : trim(line.substr(space + 1));
        if (!ui::Application::sharedApplication().keyWindow() && command != "wait" && command != "quit") {
            finish(2, "line " + std::to_string(next_ + 1) + " (" + line + "): the app has no window");
            return;
        }
        bool retry = false;
        double delay = 0;
        std::string error;
        const double now = foundation::RunLoop::main().now();
        if (!run(command, argument, retry, delay, error)) {
            if (retry) {
                if (retryUntil_ < 0) retryUntil_ = now + kFindSeconds;
                if (now < retryUntil_) {
                    schedule(kRetrySeconds);
                    return;
                }
            }
            finish(2, "line " + std::to_string(next_ + 1) + " (" + line + "): " + error);
            return;
        }
        retryUntil_ = -1;
        ++next_;
        if (done_) return;
        schedule(delay);
        return;
    }
    finish(0, {});
}

bool ScriptRunner::run(const std::string& command, const std::string& argument, bool& retry, double& delay,
                       std::string& error) {
    auto& d = driver();
    if (command == "wait") {
        double seconds = 0;
        if (!parseNumber(argument, seconds) || seconds < 0) {
            error = "wait needs a number of seconds";
            return false;
        }
        delay = seconds;
        return true;
    }
    if (command == "tap") {
        if (argument.empty()) {
            error = "tap needs a text";
            return false;
        }
        ui::View* found = nullptr;
        // The topmost view showing the text (modals lie above the screens).
        for (ui::View* v : d.findAllByText(argument))
            found = v;
        if (!found) {
            retry = true;
            error = "no visible view shows \"" + argument + "\"";
            return false;
        }
        ui::View* target = touchTarget(found);
        auto b = target->bounds();
        auto p =
            target->convertPointTo({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2}, nullptr);
        d.tapAt(p);
        return true;
    }
    if (command == "tapat") {
        std::istringstream in(argument);
        double x = 0, y = 0;
        if (!(in >> x >> y)) {
            error = "tapat needs X and Y";
            return false;
        }
        d.tapAt(gfx::Point{x, y});
        return true;
    }
    if (command == "type") {
        if (!d.type(argument)) {
            retry = true;
            error = "nothing takes typed text";
            return false;
        }
        return true;
    }
    if (command == "return") {
        if (!d.pressReturn()) {
            error = "nothing takes the return key";
            return false;
        }
        return true;
    }
    if (command == "alert") {
        double index = 0;
        if (!parseNumber(argument, index) || index < 0) {
            error = "alert needs a button index";
            return false;
        }
        if (!d.topModal()) {
            retry = true;
            error = "no alert or sheet is shown";
            return false;
        }
        if (!d.tapModalButton(static_cast<int>(index))) {
            error = "the top alert has no button " + argument;
            return false;
        }
        return true;
    }
    if (command == "shot") {
        if (argument.empty() || !d.renderPng(argument, &error)) {
            if (error.empty()) error = "shot needs a file";
            return false;
        }
        return true;
    }
    if (command == "dump") {
        std::ofstream out(argument);
        if (argument.empty() || !out) {
            error = "cannot write " + argument;
            return false;
        }
        out << d.dumpTree();
        return true;
    }
    if (command == "background") {
        d.enterBackground();
        return true;
    }
    if (command == "foreground") {
        d.enterForeground();
        return true;
    }
    if (command == "rotate") {
        ui::InterfaceOrientation o;
        if (argument == "left")
            o = ui::InterfaceOrientation::LandscapeLeft;
        else if (argument == "right")
            o = ui::InterfaceOrientation::LandscapeRight;
        else if (argument == "portrait")
            o = ui::InterfaceOrientation::Portrait;
        else {
            error = "rotate takes left, right or portrait";
            return false;
        }
        d.rotate(o);
        return true;
    }
    if (command == "sms") {
        device::SmsResult result;
        if (argument == "sent")
            result = device::SmsResult::Sent;
        else if (argument == "cancelled")
            result = device::SmsResult::Cancelled;
        else if (argument == "failed")
            result = device::SmsResult::Failed;
        else {
            error = "sms takes sent, cancelled or failed";
            return false;
        }
        if (!device::SmsComposer::finishPending(result)) {
            retry = true;
            error = "no message is being composed";
            return false;
        }
        return true;
    }
    if (command == "quit") {
        finish(0, {});
        return true;
    }
    error = "unknown command \"" + command + "\"";
    return false;
}
