#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class TestDriver;
class Window;
} // namespace ui

// Drives the running app from a script, one command a line, through the
// UI platform's test driver:
//   wait SECONDS | tap TEXT | tapat X Y | type TEXT | return | alert INDEX |
//   shot FILE | dump FILE | background | foreground |
//   rotate left|right|portrait | sms sent|cancelled|failed | quit
// Blank lines and lines starting with "#" are skipped. A step that cannot be
// done ends the run with a message naming the line. "tap", "alert" and "sms"
// wait up to kFindSeconds for what they need to appear.
class ScriptRunner {
public:
    static constexpr double kFindSeconds = 8.0;
    static constexpr double kRetrySeconds = 0.1;

    // finished(status, message): 0 after "quit" or the last line, non-zero
    // after a failed step (message says why).
    using Finished = std::function<void(int status, const std::string& message)>;

    ScriptRunner(std::vector<std::string> lines, Finished finished);
    ~ScriptRunner();

    static bool readFile(const std::string& path, std::vector<std::string>& lines, std::string& error);

    // Starts with the first line on the next loop turn.
    void start();

private:
    std::vector<std::string> lines_;
    Finished finished_;
    std::size_t next_ = 0;
    double retryUntil_ = -1;
    bool done_ = false;
    std::unique_ptr<ui::TestDriver> driver_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    void schedule(double delay);
    void step();
    // Runs one command: true when done (go on), false with error set when it
    // failed; sets retry when it should be tried again shortly.
    bool run(const std::string& command, const std::string& argument, bool& retry, double& delay,
             std::string& error);
    void finish(int status, const std::string& message);
    ui::TestDriver& driver();
};
