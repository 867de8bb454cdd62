#pragma once
// An HTTPS server for the certificate tests, on 127.0.0.1 only, with certificates made at
// run time: an authority of the test's own, and server certificates signed by it or by
// themselves, for 127.0.0.1 or for another name. Nothing comes from the machine's trust
// store or the internet.
//
// tlsChannels() gives LoopbackHttpServer its TLS mode, and TlsTestIdentity the throw-away
// authority and 127.0.0.1 certificate of such a server, with the authority's PEM file for
// the client to trust.
//
// The server takes connections one after the other on its own thread, records how each
// TLS handshake ended (an alert the client sent names its reason) and whether a request
// came, and answers every request with 200 and the body "secret". It stops when destroyed,
// and by itself after 30 seconds.

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "NetworkManagerTestSupport.h"

namespace velmora_test {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

// A key and its certificate.
struct Identity {
    Key key;
    Certificate certificate;
};

class TestCertificates {
public:
    // An authority (CA:TRUE, self-signed) named `name`.
    static Identity authority(const char* name) { return make(name, nullptr, nullptr, nullptr); }
    // A server certificate for `subjectAltName` ("IP:127.0.0.1", "DNS:elsewhere.invalid"),
    // signed by `issuer`, or by itself when `issuer` is null.
    static Identity server(const char* name, const char* subjectAltName, const Identity* issuer) {
        return make(name, subjectAltName, issuer ? issuer->certificate.get() : nullptr,
                    issuer ? issuer->key.get() : nullptr);
    }
    // Writes the certificate as PEM; false on failure.
    static bool writePem(const Identity& identity, const std::string& path) {
        FILE* file = std::fopen(path.c_str(), "w");
        if (file == nullptr) return false;
        const bool ok = PEM_write_X509(file, identity.certificate.get()) == 1;
        return std::fclose(file) == 0 && ok;
    }

private:
    static bool extend(X509* certificate, X509* issuer, int nid, const char* value) {
        X509V3_CTX context;
        X509V3_set_ctx_nodb(&context);
        X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
        if (extension == nullptr) return false;
        const bool ok = X509_add_ext(certificate, extension, -1) == 1;
        X509_EXTENSION_free(extension);
        return ok;
    }

    // A certificate for a fresh P-256 key; self-signed when `issuer` is null, an authority
    // when `subjectAltName` is null too. An empty identity when OpenSSL refused a step.
    static Identity make(const char* name, const char* subjectAltName, X509* issuer, EVP_PKEY* issuerKey) {
        static std::atomic<long> serial{1};
        Identity made;
        made.key.reset(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
        made.certificate.reset(X509_new());
        X509* certificate = made.certificate.get();
        if (!made.key || certificate == nullptr) return {};
        X509_set_version(certificate, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(certificate), serial++);
        X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
        X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
        X509_set_pubkey(certificate, made.key.get());
        X509_NAME* subject = X509_get_subject_name(certificate);
        X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(name),
                                   -1, -1, 0);
        X509* signer = issuer != nullptr ? issuer : certificate;
        X509_set_issuer_name(certificate, X509_get_subject_name(signer));
        const bool isAuthority = subjectAltName == nullptr;
        bool ok = extend(certificate, signer, NID_basic_constraints,
                         isAuthority ? "critical,CA:TRUE" : "critical,CA:FALSE") &&
                  extend(certificate, signer, NID_key_usage,
                         isAuthority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature") &&
                  extend(certificate, signer, NID_subject_key_identifier, "hash");
        if (!isAuthority)
            ok = ok && extend(certificate, signer, NID_ext_key_usage, "serverAuth") &&
                 extend(certificate, signer, NID_subject_alt_name, subjectAltName) &&
                 extend(certificate, signer, NID_authority_key_identifier, "keyid:always");
        ok =
            ok && X509_sign(certificate, issuerKey != nullptr ? issuerKey : made.key.get(), EVP_sha256()) > 0;
        return ok ? std::move(made) : Identity{};
    }
};

// TLS over an accepted socket, with the server's key and certificate.
class TlsChannel : public ServerChannel {
public:
    TlsChannel(SSL_CTX* context, int fd) : ssl_(SSL_new(context)), fd_(fd) { SSL_set_fd(ssl_, fd); }
    ~TlsChannel() override {
        if (handshaken_) SSL_shutdown(ssl_);
        SSL_free(ssl_);
    }
    TlsChannel(const TlsChannel&) = delete;
    TlsChannel& operator=(const TlsChannel&) = delete;

    bool accept() {
        ERR_clear_error();
        handshaken_ = SSL_accept(ssl_) == 1;
        return handshaken_;
    }
    ssize_t receive(char* buffer, size_t size) override {
        if (SSL_pending(ssl_) == 0) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) return -2;
        }
        const int n = SSL_read(ssl_, buffer, static_cast<int>(std::min<size_t>(size, 1 << 20)));
        return n > 0 ? n : (SSL_get_error(ssl_, n) == SSL_ERROR_ZERO_RETURN ? 0 : -1);
    }
    ssize_t send(const char* data, size_t size) override {
        const int n = SSL_write(ssl_, data, static_cast<int>(std::min<size_t>(size, 1 << 20)));
        return n > 0 ? n : -1;
    }

private:
    SSL* ssl_;
    int fd_;
    bool handshaken_ = false;
};

// The channel maker of a TLS server presenting `identity`; empty when OpenSSL refused
// the identity.
inline ServerChannelMaker tlsChannels(const Identity& identity) {
    std::shared_ptr<SSL_CTX> context(SSL_CTX_new(TLS_server_method()), SSL_CTX_free);
    if (!context || !identity.certificate ||
        SSL_CTX_use_certificate(context.get(), identity.certificate.get()) != 1 ||
        SSL_CTX_use_PrivateKey(context.get(), identity.key.get()) != 1)
        return {};
    return [context](int fd) -> std::unique_ptr<ServerChannel> {
        // A client gone before the answer is written raises SIGPIPE through OpenSSL's
        // write(); blocked on this connection's thread, the write fails instead.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        auto channel = std::make_unique<TlsChannel>(context.get(), fd);
        if (!channel->accept()) return nullptr;
        return channel;
    };
}

// A throw-away authority and a certificate for 127.0.0.1 signed by it, made at test
// start; the authority's PEM file is written under `folder` for the client to trust.
class TlsTestIdentity {
public:
    explicit TlsTestIdentity(const std::string& folder)
        : authority_(TestCertificates::authority("Velmora Test Authority")),
          server_(TestCertificates::server("127.0.0.1", "IP:127.0.0.1", &authority_)),
          authorityFile_(folder + "/test-authority.pem") {
        ok_ = authority_.certificate && server_.certificate &&
              TestCertificates::writePem(authority_, authorityFile_);
    }
    bool ok() const { return ok_; }
    const Identity& server() const { return server_; }
    const std::string& authorityFile() const { return authorityFile_; }

private:
    Identity authority_;
    Identity server_;
    std::string authorityFile_;
    bool ok_ = false;
};

class LoopbackTlsServer {
public:
    // How one connection went: the handshake ("ok", or OpenSSL's reason for its failure,
    // such as "tlsv1 alert unknown ca" when the client refused the certificate) and
    // whether a request was read after it.
    struct Connection {
        std::string handshake;
        bool requested = false;
    };

    explicit LoopbackTlsServer(const Identity& identity) {
        context_ = SSL_CTX_new(TLS_server_method());
        if (context_ == nullptr || !identity.certificate ||
            SSL_CTX_use_certificate(context_, identity.certificate.get()) != 1 ||
            SSL_CTX_use_PrivateKey(context_, identity.key.get()) != 1)
            return;
        fd_ = bindLoopback(port_);
        if (fd_ >= 0 && ::listen(fd_, 8) == 0) thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackTlsServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (fd_ >= 0) ::close(fd_);
        SSL_CTX_free(context_);
    }
    LoopbackTlsServer(const LoopbackTlsServer&) = delete;
    LoopbackTlsServer& operator=(const LoopbackTlsServer&) = delete;

    bool running() const { return thread_.joinable(); }
    std::string url(const std::string& path) const {
        return "https://127.0.0.1:" + std::to_string(port_) + path;
    }
    // The connections recorded so far, after waiting up to 10 seconds for `count` of them:
    // the server records a connection once it is closed, which may be after the client's
    // reply.
    std::vector<Connection> connections(size_t count) const {
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        for (;;) {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (connections_.size() >= count || Clock::now() > deadline) return connections_;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

private:
    using Clock = std::chrono::steady_clock;

    bool expired() const { return stop_ || Clock::now() - started_ > std::chrono::seconds(30); }

    void serve() {
        // OpenSSL writes to the socket with write(): a client that has already gone would
        // raise SIGPIPE and end the whole test program. Blocked on this thread, the write
        // fails with EPIPE instead.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        while (!expired()) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            const int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) continue;
            // A client that stops talking cannot hold the server past the test.
            timeval limit{5, 0};
            ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
            Connection connection = handle(client);
            ::close(client);
            std::lock_guard<std::mutex> lock(mutex_);
            connections_.push_back(std::move(connection));
        }
    }

    Connection handle(int client) {
        Connection connection;
        SSL* ssl = SSL_new(context_);
        SSL_set_fd(ssl, client);
        ERR_clear_error();
        if (SSL_accept(ssl) != 1) {
            const unsigned long error = ERR_get_error();
            const char* reason = error != 0 ? ERR_reason_error_string(error) : nullptr;
            connection.handshake = reason != nullptr ? reason : "failed";
            SSL_free(ssl);
            return connection;
        }
        connection.handshake = "ok";
        std::string request;
        char buffer[4096];
        while (request.find("\r\n\r\n") == std::string::npos) {
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0) break;
            request.append(buffer, static_cast<size_t>(n));
        }
        if (request.find("\r\n\r\n") != std::string::npos) {
            connection.requested = true;
            const std::string answer = LoopbackHttpServer::response(200, "OK", "secret");
            SSL_write(ssl, answer.data(), static_cast<int>(answer.size()));
            SSL_shutdown(ssl);
        }
        SSL_free(ssl);
        return connection;
    }

    SSL_CTX* context_ = nullptr;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    const Clock::time_point started_ = Clock::now();
    mutable std::mutex mutex_;
    std::vector<Connection> connections_;
    std::thread thread_;
};

} // namespace velmora_test
