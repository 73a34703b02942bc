// firmsim [--port N] [--demo] [--captcha NNNN] [--clock HH:MM[:SS]] [--script FILE]
//         [--log FILE] [--key PEM] [--reply-delay-ms N] [--read-stall-ms N]
//         [--write-key PEM PUBKEY]
// --captcha fixes the trade login's captcha (random by default), so that a
// script can type it. --clock sets the demo clock to that time of today in
// GMT+8; it runs on from there.
#include "firmsim/Server.h"
#include "firmsim/charts/DemoPricePath.h"
#include "firmsim/counter/DemoCustomers.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: firmsim [--port N] [--demo] [--captcha NNNN] [--clock HH:MM[:SS]] [--script FILE]\n"
                 "               [--log FILE] [--key PEM] [--reply-delay-ms N] [--read-stall-ms N]\n"
                 "       firmsim --write-key PRIVATE.pem PUBKEY.bin\n");
    return 2;
}

// A captcha the login picture can show: one to eight digits.
bool validCaptcha(const std::string& code) {
    return !code.empty() && code.size() <= 8 && code.find_first_not_of("0123456789") == std::string::npos;
}

// Makes a new demo key pair: the private key as PEM, the public key in the
// client's key-file layout.
int writeKey(const std::string& pemPath, const std::string& pubPath) {
    auto key = firmsim::KeyPair::generate(1024);
    if (!key) {
        std::fprintf(stderr, "firmsim: key generation failed\n");
        return 1;
    }
    std::ofstream pem(pemPath, std::ios::binary);
    std::ofstream pub(pubPath, std::ios::binary);
    const std::string text = key->privatePem();
    const auto file = key->publicKeyFile();
    pem.write(text.data(), static_cast<std::streamsize>(text.size()));
    pub.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (!pem || !pub) {
        std::fprintf(stderr, "firmsim: cannot write the key files\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    firmsim::Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--port") {
            const char* v = next();
            if (!v) return usage();
            char* end = nullptr;
            long port = std::strtol(v, &end, 10);
            if (*end || port < 0 || port > 65535) return usage();
            options.port = static_cast<std::uint16_t>(port);
        } else if (arg == "--demo") {
            options.demo = true;
        } else if (arg == "--captcha") {
            const char* v = next();
            if (!v || !validCaptcha(v)) return usage();
            options.captcha = v;
        } else if (arg == "--clock") {
            const char* v = next();
            if (!v || !firmsim::demo::todayAtGmt8(v, std::time(nullptr))) return usage();
            options.clock = v;
        } else if (arg == "--script") {
            const char* v = next();
            if (!v) return usage();
            options.scriptFile = v;
        } else if (arg == "--log") {
            const char* v = next();
            if (!v) return usage();
            options.logFile = v;
        } else if (arg == "--key") {
            const char* v = next();
            if (!v) return usage();
            options.keyPemFile = v;
        } else if (arg == "--reply-delay-ms" || arg == "--read-stall-ms") {
            const char* v = next();
            if (!v) return usage();
            char* end = nullptr;
            const long ms = std::strtol(v, &end, 10);
            if (*end || ms < 0 || ms > 600000) return usage();
            (arg == "--reply-delay-ms" ? options.replyDelayMs : options.readStallMs) = static_cast<int>(ms);
        } else if (arg == "--write-key") {
            const char* pem = next();
            const char* pub = next();
            if (!pem || !pub) return usage();
            return writeKey(pem, pub);
        } else {
            return usage();
        }
    }

    // Signals are taken by sigwait below, not by handlers: block them before
    // the server's thread starts so that it inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    firmsim::Server server(options);
    std::string error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "firmsim: %s\n", error.c_str());
        return 1;
    }
    std::printf("firmsim listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.port()));
    if (!options.clock.empty())
        std::printf("firmsim: the demo clock stands at %s GMT+8 today and runs on\n", options.clock.c_str());
    if (options.demo) std::printf("%s", firmsim::counter::demoCustomersText().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    std::printf("firmsim: stopping on signal %d\n", received);
    server.stop();
    return 0;
}
