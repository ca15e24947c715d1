// velquarine-tool sync-serve and sync-fetch: the Mac's sync server on this computer, and the
// phone's exchange (pair with a connection code, then fetch the capture) from the command line.
#include <netdb.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "account/account_coding.hpp"
#include "capture_arguments.hpp"
#include "commands.hpp"
#include "common/application_folder.hpp"
#include "common/uuid.hpp"
#include "local_sync_client.hpp"
#include "local_sync_server.hpp"
#include "mac_connection.hpp"
#include "mac_pairing_identity_store.hpp"
#include "reader/readers/atomic_file_writer.hpp"
#include "secret_service_keychain.hpp"
#include "sync_error.hpp"
#include "sync_protocol.hpp"
#include "tcp_sync_connector.hpp"

namespace vqtool {

namespace {

using namespace std::chrono_literals;

constexpr auto kExchangeTimeout = 12s;   // the Mac closes every connection after 10 s

std::uint16_t parsePort(const std::string& text) {
    if (text.empty() || text.size() > 5 || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        throw UsageError{"--port needs a number from 0 to 65535"};
    const unsigned long port = std::stoul(text);
    if (port > 65535) throw UsageError{"--port needs a number from 0 to 65535"};
    return static_cast<std::uint16_t>(port);
}

// The name phones reach this computer by: its host name on the local network (".local", as
// an mDNS responder publishes it) when this computer can resolve that name itself, otherwise
// "localhost".
std::string localHostName() {
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "localhost";
    std::string label(name);
    label = label.substr(0, label.find('.'));
    const bool usable = !label.empty() && std::all_of(label.begin(), label.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-';
    });
    if (!usable) return "localhost";
    const std::string host = label + ".local";
    addrinfo* found = nullptr;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return "localhost";
    freeaddrinfo(found);
    return host;
}

// The identity and the paired-phone registry: in memory, or the keyring items the
// application uses.
struct Pairing {
    std::optional<vqsync::MacPairingIdentity> identity;
    std::shared_ptr<vqsync::PairingAuthority> authority;
    std::unique_ptr<vqsync::SecretServiceKeychain> backend;
    std::unique_ptr<vqsync::SyncKeychain> keychain;
};

Pairing inMemoryPairing() {
    Pairing pairing;
    pairing.identity = vqsync::MacPairingIdentity::make();
    pairing.authority = std::make_shared<vqsync::PairingAuthority>(pairing.identity->token, std::nullopt,
                                                                   [](std::string_view) {});
    return pairing;
}

Pairing keyringPairing() {
    Pairing pairing;
    const std::filesystem::path folder = raid::ensureApplicationFolder();
    pairing.backend = std::make_unique<vqsync::SecretServiceKeychain>(folder / vqsync::kKeyringLockFileName);
    pairing.keychain = std::make_unique<vqsync::SyncKeychain>(*pairing.backend);
    vqsync::MacSystemPairingKeychain identityKeychain(*pairing.keychain);
    const vqsync::MacPairingIdentityStore store{.keychain = &identityKeychain};
    // Started by hand at a terminal: the keyring may ask to be unlocked.
    pairing.identity = store.load(true);

    pairing.authority = vqsync::storedPairingAuthority(*pairing.keychain, store.name, *pairing.identity);
    return pairing;
}

}  // namespace

int syncServe(const Args& args) {
    std::optional<std::string> captureFile;
    std::uint16_t port = vqsync::kSyncPort;
    bool keyring = false, portGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 == args.size()) throw UsageError{arg + " needs a value"};
            return args[++i];
        };
        if (arg == "--capture" && !captureFile) captureFile = value();
        else if (arg == "--port" && !portGiven) port = parsePort(value()), portGiven = true;
        else if (arg == "--keyring" && !keyring) keyring = true;
        else throw UsageError{"unknown or repeated argument " + arg};
    }

    // The server's threads inherit this mask, so only the waiting thread below takes the signals.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    auto mailbox = std::make_shared<vqsync::SnapshotMailbox>();
    if (captureFile) {
        vqsync::SyncReply reply;
        reply.snapshot = vqsync::ReplyCapture::make(raid::AccountCoding::decode(readCaptureFile(*captureFile)));
        mailbox->publish(reply);
    }

    Pairing pairing = keyring ? keyringPairing() : inMemoryPairing();
    vqsync::LocalSyncServer server(pairing.identity->privateKey, pairing.identity->token, mailbox, pairing.authority);
    std::mutex logLock;
    server.onTransfer = [&logLock] {
        const std::lock_guard guard(logLock);
        std::cerr << "sync-serve: answered a phone" << std::endl;
    };
    std::uint16_t bound = 0;
    try {
        bound = server.start(port);
    } catch (const std::system_error& e) {
        return refuse("The sync server could not listen on port " + std::to_string(port) + ": " + e.code().message() + ".");
    }

    const auto connection = vqsync::MacConnection::make(localHostName(), bound,
                                                        pairing.identity->privateKey.publicKey().raw(),
                                                        pairing.authority->enrollmentToken(raid::currentCaptureTime()), true);
    std::cout << connection.code() << std::endl;
    std::cerr << "sync-serve: listening on port " << bound << (captureFile ? ", serving " + *captureFile : ", no capture published")
              << "; the code pairs phones for 10 minutes. Stop with Ctrl-C." << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    std::cerr << "sync-serve: stopped" << std::endl;
    return 0;
}

int syncFetch(const Args& args) {
    std::optional<std::string> code, out;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--out" && !out) {
            if (i + 1 == args.size()) throw UsageError{"--out needs a value"};
            out = args[++i];
        } else if (arg.starts_with("--")) {
            throw UsageError{"unknown or repeated option " + arg};
        } else if (!code) {
            code = arg;
        } else {
            throw UsageError{"unexpected argument \"" + arg + "\""};
        }
    }
    if (!code) throw UsageError{"no connection code given"};

    vqsync::MacConnection connection = vqsync::MacConnection::parse(*code);
    vqsync::TcpSyncConnector connector;
    // Pair with the code's token; a paired phone then fetches with its own credential.
    vqsync::SyncReply reply = vqsync::LocalSyncClient::exchange(connection, vqsync::Uuid::random(), kExchangeTimeout, connector);
    if (reply.pairingCredential) {
        std::cerr << "sync-fetch: paired as " << reply.pairingCredential->deviceID.text() << std::endl;
        connection = vqsync::MacConnection::make(connection.host, connection.port, connection.publicKey,
                                                 reply.pairingCredential->token, false);
        reply = vqsync::LocalSyncClient::exchange(connection, std::nullopt, kExchangeTimeout, connector);
    }
    if (!reply.snapshot) return refuse(reply.message.value_or("The Mac has not published a capture."));

    const std::string& json = reply.snapshot->json();
    const raid::AccountSnapshot& snapshot = reply.snapshot->snapshot();
    if (out) {
        raid::reader::writeFileAtomically(json, *out, ".sync-fetch-" + raid::randomUUID() + ".json");
    } else {
        std::cout << json << '\n';
    }
    std::cerr << "sync-fetch: capture of " << snapshot.accountName << " with " << snapshot.champions.size()
              << " champions" << (out ? " written to " + *out : "") << std::endl;
    return 0;
}

}  // namespace vqtool
