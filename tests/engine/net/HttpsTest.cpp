// HTTPS against a cpp-httplib TLS server on 127.0.0.1 with certificates made here: the client trusts only
// the authority it is given, and checks that the certificate names the host it connected to.
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/net/Http.h"
#include "tests/engine/net/TestHttpServer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using net_test::TestHttpServer;

namespace {

// OpenSSL objects are released by their own functions, so the owning pointers need these deleters
// in place of delete.
struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* x) const { X509_free(x); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    ASSERT_NE(ext, nullptr);
    // The certificate takes a copy, so the extension is still owned here and must be freed; -1
    // appends it at the end.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A certificate for `commonName` with the subject alternative name `san`, signed by issuer (self-signed
// when issuer is null).
Cert MakeCert(EVP_PKEY* key, const char* commonName, const char* san, X509* issuer, EVP_PKEY* issuerKey, bool ca) {
    Cert x(X509_new());
    // Versions count from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(x.get(), 2);
    // The authority and the server certificate it signs both carry the authority as issuer, so
    // their serial numbers must differ.
    ASN1_INTEGER_set(X509_get_serialNumber(x.get()), ca ? 1 : 2);
    // Valid from an hour ago to an hour ahead, which leaves room around the present moment on both
    // sides.
    X509_gmtime_adj(X509_getm_notBefore(x.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(x.get()), 3600);
    X509_set_pubkey(x.get(), key);
    X509_NAME* name = X509_get_subject_name(x.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // The name is copied, so the common name has to be in place before this line; a self-signed
    // certificate would otherwise get an empty issuer.
    X509_set_issuer_name(x.get(), issuer ? X509_get_subject_name(issuer) : name);
    if (ca) AddExtension(x.get(), issuer ? issuer : x.get(), NID_basic_constraints, "critical,CA:TRUE");
    if (san) AddExtension(x.get(), issuer ? issuer : x.get(), NID_subject_alt_name, san);
    // Signing comes last because the signature covers all the fields above; a later change would
    // invalidate it.
    X509_sign(x.get(), issuerKey ? issuerKey : key, EVP_sha256());
    return x;
}

void WritePem(const std::string& path, X509* cert) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    PEM_write_X509(f, cert);
    std::fclose(f);
}
void WritePem(const std::string& path, EVP_PKEY* key) {
    FILE* f = std::fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    // No cipher is given, so the key is written unencrypted and the server can load it without a
    // passphrase.
    PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(f);
}

class HttpsTest : public ::testing::Test {
protected:
    void SetUp() override {
        caKey.reset(EVP_EC_gen("P-256"));
        ca = MakeCert(caKey.get(), "Doodle Drive Test Authority", nullptr, nullptr, nullptr, true);
        // Get hands this file to the client as its trusted bundle. The authority's private key
        // stays in memory, since only MakeCert needs it.
        WritePem(dir.str() + "/ca.pem", ca.get());
        serverKey.reset(EVP_EC_gen("P-256"));
        WritePem(dir.str() + "/server.key", serverKey.get());
    }
    // A server whose certificate the test authority signed for `san`, or that signs itself.
    std::unique_ptr<TestHttpServer> Serve(const char* san, bool selfSigned = false) {
        // The self-signed variant names the host in its common name and can carry a matching san,
        // so a refusal comes down to who signed it.
        Cert cert = selfSigned ? MakeCert(serverKey.get(), "127.0.0.1", san, nullptr, nullptr, false)
                               : MakeCert(serverKey.get(), "server", san, ca.get(), caKey.get(), false);
        WritePem(dir.str() + "/server.pem", cert.get());
        // The server loads both files in its constructor and throws if they are unusable, so they
        // have to be written first.
        auto s = std::make_unique<TestHttpServer>(dir.str() + "/server.pem", dir.str() + "/server.key", 8);
        s->server.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("secure", "text/plain"); });
        s->Start();
        return s;
    }
    Task<HttpResponse> Get(const TestHttpServer& s) {
        HttpOptions opt;
        opt.caBundlePath = dir.str() + "/ca.pem";
        return Http::Of(*tw.world).GetText("https://127.0.0.1:" + std::to_string(s.port()) + "/hello", {}, opt);
    }
    bool Finish(const Task<HttpResponse>& task) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
            tw.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.IsCompleted();
    }
    static std::string Outcome(const Task<HttpResponse>& task) {
        try {
            // Each outcome starts with a fixed prefix. "tls: " is five characters long, which is
            // why the tests compare substr(0, 5).
            return "ok: " + task.Result().body;
        } catch (const HttpError& e) {
            return std::string(e.kind() == HttpErrorKind::TlsFailed ? "tls: " : "other: ") + e.what();
        }
    }

    testing_support::TempDir dir;
    testing_support::TestWorld tw;
    Key caKey, serverKey;
    Cert ca;
};

TEST_F(HttpsTest, ACertificateFromTheTrustedAuthorityForThisHostPasses) {
    auto server = Serve("IP:127.0.0.1");
    auto task = Get(*server);
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(Outcome(task), "ok: secure");
}

TEST_F(HttpsTest, ACertificateForAnotherHostIsRefused) {
    // The trusted authority signed this one, so the host name is the only thing wrong with it.
    auto server = Serve("DNS:example.com");
    auto task = Get(*server);
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(Outcome(task).substr(0, 5), "tls: ") << Outcome(task);
    EXPECT_EQ(server->requests(), 0) << "nothing is sent over a connection that failed its checks";
}

TEST_F(HttpsTest, ASelfSignedCertificateIsRefused) {
    // The reverse case: the address matches, but the signer is not in the client's bundle.
    auto server = Serve("IP:127.0.0.1", /*selfSigned=*/true);
    auto task = Get(*server);
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(Outcome(task).substr(0, 5), "tls: ") << Outcome(task);
    EXPECT_EQ(server->requests(), 0);
}

}  // namespace
