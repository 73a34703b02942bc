/*
 * Runs the simulated server in process and asks it for its web documents over a raw socket client,
 * so that the exact bytes of a path reach the server. With the demo option on, the pages come back
 * as HTML and the logo as PNG, while paths that climb out of the folder, name a folder or name
 * nothing get a "not found" body. Without that option the same address gives the plain "OK"
 * answer. Each test starts its own server before it makes a client, because the client needs the
 * port of a started server.
 */
#include "firmsim/web/WebDocuments.h"

#include "firmsim/RawClient.h"
#include "firmsim/Server.h"

#include <gtest/gtest.h>

namespace {

using firmsim::test::RawClient;

struct Got {
    std::string type;
    std::string body;
};

// Sends one GET and waits for its reply. When no reply comes, the type is "(none)" and the body
// empty, so the caller's comparison fails with a readable value instead of touching a missing
// reply.
Got get(RawClient& client, const std::string& target) {
    client.send("GET " + target + " HTTP/1.1\r\nHost: x\r\n\r\n");
    auto reply = client.read();
    if (!reply) return {"(none)", ""};
    return {reply->headers["Content-Type"], std::string(reply->body.begin(), reply->body.end())};
}

TEST(WebDocumentsTest, TheDemoServesItsDocumentsAndPicturesAndNothingElse) {
    firmsim::Options options;
    options.demo = true;
    firmsim::Server server(options);
    ASSERT_TRUE(server.start());
    RawClient client(server.port());
    for (const char* name :
         {firmsim::kAgreementDocument, firmsim::kRiskDisclosureDocument, firmsim::kContractDocument,
          firmsim::kCalculatorDocument, firmsim::kHelpDocument}) {
        const Got page = get(client, std::string("/web/") + name);
        EXPECT_EQ(page.type, "text/html; charset=utf-8") << name;
        EXPECT_NE(page.body.find("<title>"), std::string::npos) << name;
    }
    EXPECT_GE(get(client, "/web/agreement.html").body.size(), 20000u);
    const Got logo = get(client, "/web/img/logo.png");
    EXPECT_EQ(logo.type, "image/png");
    // The PNG signature starts with a non-text byte, so the letters stand at offsets 1 to 3.
    EXPECT_EQ(logo.body.substr(1, 3), "PNG");
    // All of these go out on the connection that has just served pages, so a refusal must also
    // leave it usable for the next request.
    for (const char* outside : {"/web/../firmsim/demo-private.pem", "/web/%2e%2e/firmsim/demo-private.pem",
                                "/web/img/../../firmsim/demo-private.pem", "/web//etc/passwd", "/web/",
                                "/web/missing.html", "/web/img/sub/logo.png"}) {
        const Got refused = get(client, outside);
        EXPECT_EQ(refused.body, "not found") << outside;
    }
    EXPECT_EQ(firmsim::webDocumentAddress(server, firmsim::kAgreementDocument),
              "http://127.0.0.1:" + std::to_string(server.port()) + "/web/agreement.html");
}

// A path that names a folder (of the pages or the pictures) is not found,
// and the server goes on serving.
TEST(WebDocumentsTest, AFolderIsNotFoundAndTheServerGoesOn) {
    firmsim::Options options;
    options.demo = true;
    firmsim::Server server(options);
    ASSERT_TRUE(server.start());
    RawClient client(server.port());
    for (const char* folder : {"/web/.", "/web/img/.?", "/web/img/.", "/web/./", "/web/img/./?x=1"}) {
        client.send(std::string("GET ") + folder + " HTTP/1.1\r\nHost: x\r\n\r\n");
        // "HTTP/1.1 404" is 12 characters long. The status line is looked at in the buffer first,
        // because the reply that read() returns is used here for its body alone.
        ASSERT_TRUE(client.fillTo(12)) << folder;
        EXPECT_EQ(client.bufferedText().substr(0, 12), "HTTP/1.1 404") << folder;
        const auto reply = client.read();
        ASSERT_TRUE(reply) << folder;
        EXPECT_EQ(std::string(reply->body.begin(), reply->body.end()), "not found") << folder;
    }
    EXPECT_NE(get(client, "/web/help.html").body.find("<title>"), std::string::npos);
    // A second connection shows that the server still accepts clients, not just that the old one
    // survived.
    RawClient another(server.port());
    EXPECT_EQ(get(another, "/web/img/logo.png").type, "image/png");
}

TEST(WebDocumentsTest, OnlyTheDemoHasThem) {
    firmsim::Server server;
    ASSERT_TRUE(server.start());
    RawClient client(server.port());
    EXPECT_EQ(get(client, "/web/agreement.html").body, "OK"); // the reachability probe
}

} // namespace
