#include "core/testing/https_test_server.hpp"

#include <QFile>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>

#include <cstdlib>
#include <fstream>

namespace vq::testing {

namespace fs = std::filesystem;

namespace {

// Output is discarded and only the exit status counts, so a failing openssl step shows up only as
// a false return.
bool run(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

QByteArray fileBytes(const fs::path& file) {
    QFile in(QString::fromStdString(file.string()));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

}  // namespace

std::optional<TestCertificates> TestCertificates::make(const fs::path& folder) {
    if (!run("command -v openssl")) return std::nullopt;
    // Each path is wrapped in single quotes so that a folder name containing spaces stays one
    // shell argument.
    const auto p = [&](const char* name) { return "'" + (folder / name).string() + "'"; };
    std::ofstream(folder / "server.ext") << "subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                                            "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    // The && chain stops at the first failed step, since each later step reads files the earlier
    // ones wrote.
    const bool made =
        run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -days 2 -subj /CN=VelquarineTestCA"
            " -keyout " + p("ca.key") + " -out " + p("ca.pem")) &&
        run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=localhost -keyout " +
            p("server.key") + " -out " + p("server.csr")) &&
        run("openssl x509 -req -in " + p("server.csr") + " -CA " + p("ca.pem") + " -CAkey " + p("ca.key") +
            " -CAcreateserial -days 2 -extfile " + p("server.ext") + " -out " + p("server.pem"));
    if (!made) return std::nullopt;
    TestCertificates certificates{QSslCertificate(fileBytes(folder / "ca.pem")),
                                  QSslCertificate(fileBytes(folder / "server.pem")),
                                  QSslKey(fileBytes(folder / "server.key"), QSsl::Ec)};
    // A PEM file that could not be read gives empty bytes and a null certificate or key, which
    // ends as nothing here.
    if (certificates.authority.isNull() || certificates.server.isNull() || certificates.serverKey.isNull())
        return std::nullopt;
    return certificates;
}

HttpsTestServer::HttpsTestServer(const TestCertificates& certificates) : server_(new QSslServer) {
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificates.server);
    tls.setPrivateKey(certificates.serverKey);
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server_->setSslConfiguration(tls);
    // Port 0 lets the system choose a free port; url() reads the chosen port back.
    server_->listen(QHostAddress::LocalHost, 0);
    QObject::connect(server_, &QTcpServer::pendingConnectionAvailable, server_, [this] {
        while (auto* socket = qobject_cast<QSslSocket*>(server_->nextPendingConnection())) {
            // With the server as parent, deleting the server in the destructor also frees every
            // open connection.
            socket->setParent(server_);
            auto request = std::make_shared<QByteArray>();
            QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, request] {
                *request += socket->readAll();
                const auto end = request->indexOf("\r\n\r\n");
                if (end < 0) return;
                ++requests_;
                // Only the request line is parsed: "GET /feed HTTP/1.1" splits into three parts
                // and the path is /feed. Any bytes after the head in the buffer are cleared with
                // it.
                const QList<QByteArray> line = request->left(request->indexOf("\r\n")).split(' ');
                request->clear();
                const std::string path = line.size() > 1 ? line[1].toStdString() : "/";
                const auto it = answers_.find(path);
                // An unknown path gets an empty 404, and the connection is closed afterwards.
                const Answer answer = it == answers_.end() ? Answer{"HTTP/1.1 404 Not Found\r\nContent-Length: 0", {}} : it->second;
                socket->write(QByteArray::fromStdString(answer.head + "\r\n\r\n"));
                if (!answer.drip) {
                    socket->write(QByteArray::fromStdString(answer.body));
                    if (!answer.holdOpen) socket->disconnectFromHost();
                    return;
                }
                auto* timer = new QTimer(socket);
                auto sent = std::make_shared<std::size_t>(0);
                QObject::connect(timer, &QTimer::timeout, socket, [socket, body = answer.body, sent] {
                    // Each tick writes the next body byte and wraps back to the start, so a body
                    // of abc goes a, b, c, a and so on until the socket is gone; an empty body
                    // drips spaces.
                    socket->write(QByteArray(1, body.empty() ? ' ' : body[*sent % body.size()]));
                    ++*sent;
                });
                timer->start(50);
            });
        }
    });
}

HttpsTestServer::~HttpsTestServer() { delete server_; }

QUrl HttpsTestServer::url(const std::string& path) const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(server_->serverPort()).arg(QString::fromStdString(path)));
}

HttpsTestServer::Answer okAnswer(const std::string& body, bool withLength) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close";
    // Without a length, the client sees the body end only when the server disconnects, which it
    // does because okAnswer does not hold the connection open.
    if (withLength) head += "\r\nContent-Length: " + std::to_string(body.size());
    return {head, body, false, false};
}

}  // namespace vq::testing
