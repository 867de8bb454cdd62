// The certificate checks of HTTPS requests, against a TLS server of our own on 127.0.0.1
// whose certificates are made at run time: a server whose certificate no trusted authority
// signed is refused during the handshake, one for another host name after it, and a
// server signed by an authority the manager was told to trust is answered. The server's
// record of each handshake tells a refused certificate from any other failure.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackTlsServer.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/MainThreadQueue.h"
#include "Platform/Tests/TempFolder.h"

using platform::NetworkStatusCode;
using velmora_test::Identity;
using velmora_test::LoopbackTlsServer;
using velmora_test::TestCertificates;

namespace {

struct CertificateReply {
    NetworkStatusCode status;
    int32_t httpCode;
    std::string body;
};

class NetworkManagerCurlCertificates : public ::testing::Test {
protected:
    void SetUp() override {
        authority_ = TestCertificates::authority("Velmora Test Authority");
        ASSERT_TRUE(authority_.certificate);
        ASSERT_FALSE(folder_.path().empty());
        authorityFile_ = folder_ / "authority.pem";
        ASSERT_TRUE(TestCertificates::writePem(authority_, authorityFile_));
    }

    // Requests `url` once with the system's authorities, or with the test's own alone.
    std::vector<CertificateReply> get(const std::string& url, bool trustTestAuthority) {
        platform::NetworkManagerCurlOptions options;
        options.connectTimeout = std::chrono::seconds(5);
        options.totalTimeout = std::chrono::seconds(20);
        options.hasNetwork = [] { return true; };
        if (trustTestAuthority) options.certificateAuthorityFile = authorityFile_;
        platform::NetworkManagerCurl manager(queue_, options);
        std::vector<CertificateReply> replies;
        EXPECT_TRUE(manager.get(url, [&](NetworkStatusCode status, const std::string&, int32_t code,
                                         const std::string&, const std::string& body) {
            replies.push_back({status, code, body});
        }));
        EXPECT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !replies.empty(); }));
        return replies;
    }

    platform::MainThreadQueue queue_;
    velmora_test::TempFolder folder_;
    Identity authority_;
    std::string authorityFile_;
};

} // namespace

TEST_F(NetworkManagerCurlCertificates, OnlyAServerSignedByATrustedAuthorityForItsAddressIsAnswered) {
    enum class Signer { Itself, TestAuthority };
    struct Case {
        const char* name;
        Signer signer;
        const char* subjectAltName;
        bool trustTestAuthority;
        // How the server saw the handshake: refused by the client with an alert, or
        // completed (the host name is checked after it).
        const char* handshake;
        bool answered;
    };
    const Case cases[] = {
        {"self-signed, system authorities", Signer::Itself, "IP:127.0.0.1", false, "tlsv1 alert unknown ca",
         false},
        {"self-signed, test authority trusted", Signer::Itself, "IP:127.0.0.1", true,
         "tlsv1 alert unknown ca", false},
        {"test authority, not trusted", Signer::TestAuthority, "IP:127.0.0.1", false,
         "tlsv1 alert unknown ca", false},
        {"test authority, trusted", Signer::TestAuthority, "IP:127.0.0.1", true, "ok", true},
        {"test authority, trusted, another host's", Signer::TestAuthority, "DNS:elsewhere.invalid", true,
         "ok", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Identity identity = TestCertificates::server(
            "127.0.0.1", c.subjectAltName, c.signer == Signer::TestAuthority ? &authority_ : nullptr);
        LoopbackTlsServer server(identity);
        ASSERT_TRUE(server.running());

        const std::vector<CertificateReply> replies = get(server.url("/private"), c.trustTestAuthority);
        ASSERT_EQ(replies.size(), 1u);
        if (c.answered) {
            EXPECT_EQ(replies[0].status, NetworkStatusCode::Finished);
            EXPECT_EQ(replies[0].httpCode, 200);
            EXPECT_EQ(replies[0].body, "secret");
        } else {
            // A refused certificate is a transport failure: no code and no body.
            EXPECT_EQ(replies[0].status, NetworkStatusCode::OtherError);
            EXPECT_EQ(replies[0].httpCode, 0);
            EXPECT_EQ(replies[0].body, "");
        }
        const std::vector<LoopbackTlsServer::Connection> connections = server.connections(1);
        ASSERT_EQ(connections.size(), 1u);
        EXPECT_EQ(connections[0].handshake, c.handshake);
        EXPECT_EQ(connections[0].requested, c.answered);
    }
}
