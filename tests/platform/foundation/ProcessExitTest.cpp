#include "foundation/PropertyList.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct Ended {
    int status = -1; // the exit status, or -1 when a signal ended it
    int signal = 0;
    std::string output;
};

Ended runProbe(const std::string& home, const std::string& how) {
    const std::string command =
        "exec '" + std::string(QV_PROCESS_EXIT_PROBE) + "' '" + home + "' " + how + " 2>&1";
    Ended ended;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return ended;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        ended.output.append(buffer.data(), n);
    const int raw = ::pclose(pipe);
    if (WIFEXITED(raw)) ended.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) ended.signal = WTERMSIG(raw);
    return ended;
}

} // namespace

// Regression: a program crashed on its way out when the main loop, destroyed
// by the exit handlers after the notification centre, destroyed a screen still
// queued on it whose destructor removed itself from the centre. Work left on
// the loop, and objects destroyed after every process-wide one, may talk to
// the loop, the centre, the delayed calls, the home folder and the settings
// store while the process ends; a setting not yet saved is written on the way.
TEST(ProcessExit, EndsCleanlyWithWorkStillQueuedOnTheMainLoop) {
    for (const char* how : {"return", "exit-in-handler"}) {
        SCOPED_TRACE(how);
        testsupport::TemporaryFolder home;
        const Ended ended = runProbe(home.string(), how);
        EXPECT_EQ(ended.status, 0) << "signal " << ended.signal << "\n" << ended.output;
        EXPECT_NE(ended.output.find("process exit probe: ended cleanly"), std::string::npos) << ended.output;

        const auto stored = foundation::readPropertyList(
            (home.path() / "Library" / "Preferences" / "quorvel.plist").string());
        ASSERT_TRUE(stored && stored->dictionaryPtr()) << "no settings written";
        EXPECT_TRUE(stored->dictionaryPtr()->count("ProcessExitProbeUnsaved"));
    }
}
