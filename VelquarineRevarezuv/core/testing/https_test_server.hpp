// A small HTTPS server for tests, with a certificate authority made by openssl for the test
// alone: each path answers as the test set it up, including answers that drip forever.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QUrl>

class QSslServer;

namespace vq::testing {

// A test authority and a server certificate it signed for 127.0.0.1 and localhost. Nothing
// when openssl is missing.
struct TestCertificates {
    QSslCertificate authority;
    QSslCertificate server;
    QSslKey serverKey;

    static std::optional<TestCertificates> make(const std::filesystem::path& folder);
};

class HttpsTestServer {
public:
    struct Answer {
        std::string head;             // status line and headers, without the blank line
        std::string body;
        bool drip = false;            // sends the body one byte every 50 ms, then never ends
        bool holdOpen = false;        // sends the body at once, then never ends
    };

    explicit HttpsTestServer(const TestCertificates& certificates);
    ~HttpsTestServer();

    void answer(const std::string& path, Answer answer) { answers_[path] = std::move(answer); }
    QUrl url(const std::string& path) const;
    int requests() const { return requests_; }

private:
    QSslServer* server_;
    std::map<std::string, Answer> answers_;
    int requests_ = 0;
};

// "HTTP/1.1 200 OK" with Content-Length, or without it (the body ends with the connection).
HttpsTestServer::Answer okAnswer(const std::string& body, bool withLength = true);

}  // namespace vq::testing
