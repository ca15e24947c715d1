// velquarine-tool sync-serve and sync-fetch: the Mac's sync server on this computer, and the
// phone's exchange (pair with a connection code, then fetch the capture; with a credential
// file, pair once and fetch with that pairing on later runs) from the command line.
#include <fcntl.h>
#include <netdb.h>
#include <sys/stat.h>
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
#include <system_error>
#include <variant>

#include "account/account_coding.hpp"
#include "capture_arguments.hpp"
#include "commands.hpp"
#include "plain_text.hpp"
#include "file_output.hpp"
#include "common/application_folder.hpp"
#include "common/user_facing_error.hpp"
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
        else if (arg == "--port" && !portGiven) port = numberFrom<std::uint16_t>(arg, value(), 0, 65535), portGiven = true;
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
    // The code is the command's result: a server that no one can be told how to reach serves
    // no one. main says why the code was not written.
    std::cout << connection.code() << std::endl;
    if (!std::cout) {
        server.stop();
        return 1;
    }
    std::cerr << "sync-serve: listening on port " << bound << (captureFile ? ", serving " + visibleText(*captureFile) : ", no capture published")
              << "; the code pairs phones for 10 minutes. Stop with Ctrl-C." << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    server.stop();
    std::cerr << "sync-serve: stopped" << std::endl;
    return 0;
}

namespace {

// A pairing kept between runs is far smaller than this.
constexpr std::size_t kCredentialFileLimit = 16384;

// What the Mac answered, or why not, as one sentence: the exchange's own sentences are the
// phone's; a failure of the socket or of opening the reply is told in words, never in the
// socket's or the decoder's own text.
vqsync::SyncReply exchangeOrSentence(const vqsync::MacConnection& connection, std::optional<vqsync::Uuid> registration,
                                     std::optional<std::string>& sentence) {
    vqsync::TcpSyncConnector connector;
    try {
        return vqsync::LocalSyncClient::exchange(connection, registration, kExchangeTimeout, connector);
    } catch (const vqsync::SyncError& e) {
        sentence = e.what();
    } catch (const raid::AccountSnapshotError& e) {
        sentence = e.what();
    } catch (const std::system_error&) {
        sentence = "The computer could not be reached at " + connection.host + " port " + std::to_string(connection.port) +
                   ". Check that phone sync is on in Velquarine and that both computers are on the same local network.";
    } catch (const std::exception&) {
        sentence = vqsync::SyncError::invalidMessage().what();
    }
    return {};
}

// The pairing kept in FILE, checked as a private key file is: a regular file of this user
// that no one else may read.
std::variant<vqsync::MacConnection, std::string> readCredential(const std::filesystem::path& file) {
    const std::string unusable = "The credential file " + file.string() +
                                 " does not hold a pairing. Remove it and pair again with a new connection code.";
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return "The credential file " + file.string() + " could not be read.";
    struct stat info {};
    std::string text;
    const bool statted = ::fstat(fd, &info) == 0;
    if (statted && S_ISREG(info.st_mode) && info.st_size >= 0 &&
        static_cast<std::size_t>(info.st_size) <= kCredentialFileLimit) {
        text.resize(kCredentialFileLimit + 1);
        std::size_t used = 0;
        for (ssize_t got; used < text.size() && (got = ::read(fd, text.data() + used, text.size() - used)) != 0;) {
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) break;
            used += static_cast<std::size_t>(got);
        }
        text.resize(used);
    }
    ::close(fd);
    if (!statted || !S_ISREG(info.st_mode) || text.size() > kCredentialFileLimit) return unusable;
    if (info.st_uid != ::geteuid() || (info.st_mode & 077) != 0)
        return "The credential file " + file.string() +
               " may be read by other users. Make it yours alone (chmod 600), or remove it and pair again.";
    try {
        const vqsync::MacConnection stored = vqsync::parseMacConnection(text);
        if (!stored.deviceID) return unusable;
        return vqsync::MacConnection::make(stored.host, stored.port, stored.publicKey, stored.token, false, stored.deviceID);
    } catch (const std::exception&) {
        return unusable;
    }
}

}  // namespace

int syncFetch(const Args& args) {
    std::optional<std::string> code, out, credential;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if ((arg == "--out" && !out) || (arg == "--credential" && !credential)) {
            if (i + 1 == args.size()) throw UsageError{arg + " needs a value"};
            (arg == "--out" ? out : credential) = args[++i];
        } else if (arg.starts_with("--")) {
            throw UsageError{"unknown or repeated option " + arg};
        } else if (!code) {
            code = arg;
        } else {
            throw UsageError{"unexpected argument \"" + arg + "\""};
        }
    }
    std::error_code missing;
    const bool paired = credential && std::filesystem::symlink_status(*credential, missing).type() !=
                                          std::filesystem::file_type::not_found;
    if (!code && !paired) throw UsageError{credential ? "no connection code given, and no pairing in " + *credential
                                                      : "no connection code given"};

    std::optional<std::string> sentence;
    vqsync::SyncReply reply;
    if (paired) {
        // A pairing kept from an earlier run: no new phone is registered.
        auto stored = readCredential(*credential);
        if (const auto* refusal = std::get_if<std::string>(&stored)) return refuse(*refusal);
        if (code) std::cerr << "sync-fetch: using the pairing kept in " << visibleText(*credential) << std::endl;
        reply = exchangeOrSentence(std::get<vqsync::MacConnection>(stored), std::nullopt, sentence);
        // The Mac closes a revoked pairing's request without a word.
        if (sentence && *sentence == vqsync::SyncError::invalidMessage().what())
            *sentence += " If this pairing was disconnected on the computer, remove " + *credential +
                         " and pair again with a new connection code.";
    } else {
        // Pair with the code's token; a paired phone then fetches with its own credential.
        vqsync::MacConnection connection = vqsync::MacConnection::parse(*code);
        reply = exchangeOrSentence(connection, vqsync::Uuid::random(), sentence);
        if (!sentence && reply.pairingCredential) {
            std::cerr << "sync-fetch: paired as " << reply.pairingCredential->deviceID.text() << std::endl;
            connection = vqsync::MacConnection::make(connection.host, connection.port, connection.publicKey,
                                                     reply.pairingCredential->token, false,
                                                     reply.pairingCredential->deviceID);
            if (credential) {
                // The phone's token: written for this user alone (0600), as the phone keeps it
                // in its keychain.
                try {
                    raid::reader::writeFileAtomically(vqsync::toJson(connection), *credential,
                                                      ".sync-credential-" + raid::randomUUID() + ".json");
                } catch (const std::exception&) {
                    return refuse("The pairing could not be kept in " + *credential + ".");
                }
                std::cerr << "sync-fetch: pairing kept in " << visibleText(*credential) << std::endl;
            }
            reply = exchangeOrSentence(connection, std::nullopt, sentence);
        }
    }
    if (sentence) return refuse(*sentence);
    if (!reply.snapshot) return refuse(reply.message.value_or("The computer has not published a capture."));

    const std::string& json = reply.snapshot->json();
    const raid::AccountSnapshot& snapshot = reply.snapshot->snapshot();
    if (out) {
        try {
            writeFileReplacing(json, *out);
        } catch (const raid::UserFacingError& e) {
            return refuse(e.what());
        } catch (const std::exception&) {
            return refuse("The capture could not be written to " + *out + ".");
        }
    } else {
        std::cout << json << '\n';
    }
    std::cerr << "sync-fetch: capture of " << visibleText(snapshot.accountName) << " with " << snapshot.champions.size()
              << " champions" << (out ? " written to " + visibleText(*out) : "") << std::endl;
    return 0;
}

}  // namespace vqtool
