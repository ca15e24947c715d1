// The exchange against an independent HPKE implementation (@hpke/core on Node), both ways:
// a phone built on it talks to our Mac's half, and our phone's half talks to a Mac built on it.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "base64.hpp"
#include "json/json.hpp"
#include "sync_crypto.hpp"
#include "sync_protocol.hpp"
#include "testing/in_process_mac.hpp"

// The environment passed to the spawned child, so node runs with this process's variables.
extern char** environ;

namespace vqsync {
namespace hpke_interop_test {

// VQ_HPKE_INTEROP_DIR is set at build time; interop.mjs and its node_modules are expected there.
const std::filesystem::path kPeerDir = VQ_HPKE_INTEROP_DIR;

struct Run {
    // Stays -1 when the pipe or the spawn fails, and WIFEXITED does not take -1 as a normal exit,
    // so peer()'s check fails.
    int status = -1;
    std::string output;
};

// Runs `node interop.mjs args...` without a shell and returns its standard output.
Run runPeer(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"node", (kPeerDir / "interop.mjs").string()};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> pointers;
    // posix_spawnp takes non-const char pointers, which point into argv, so argv must outlive the
    // call.
    for (auto& a : argv) pointers.push_back(a.data());
    pointers.push_back(nullptr);

    int pipeFds[2];
    if (pipe(pipeFds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, standard output is the pipe's write end and the read end is closed.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "node", &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its copy of the write end, or read would never see end of file after
    // the child exits.
    close(pipeFds[1]);
    Run run;
    if (spawned == 0) {
        char chunk[4096];
        // Drains the pipe until end of file or an error, before waiting, so the child never blocks
        // on a full pipe.
        for (ssize_t n; (n = read(pipeFds[0], chunk, sizeof chunk)) > 0;) run.output.append(chunk, static_cast<std::size_t>(n));
        waitpid(pid, &run.status, 0);
    }
    close(pipeFds[0]);
    return run;
}

// Why the peer cannot run here, or nothing when it can.
std::optional<std::string> peerMissing() {
    // Runs through the shell only to probe PATH for node.
    if (std::system("command -v node >/dev/null 2>&1") != 0) return "node is not installed (scripts/setup installs it)";
    if (!std::filesystem::exists(kPeerDir / "node_modules/@hpke/core/package.json"))
        return "@hpke/core is not installed: run scripts/setup (npm ci in " + kPeerDir.string() + ")";
    return std::nullopt;
}

// Runs the peer, expects exit status 0, and parses its standard output as one JSON object; empty
// output is parsed as an empty object.
json::Object peer(const std::vector<std::string>& args) {
    const Run run = runPeer(args);
    EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0) << "the Node peer failed: " << args.front();
    const json::Value result = json::parse(run.output.empty() ? "{}" : run.output);
    return json::asObject(result);
}

// A phone built on the Node implementation seals a request to our in-process Mac, which must open
// it, agree on token, registration, nonce and exported reply key, and answer with a reply that
// Node opens.
TEST(HpkeInterop, NodePhoneFetchesFromOurMac_node) {
    if (const auto missing = peerMissing()) GTEST_SKIP() << *missing;
    testing::InProcessMac mac;
    SyncReply published;
    published.message = "Published by the Mac";
    mac.mailbox().publish(published);
    const Uuid registration = Uuid::random();

    const json::Object sealed =
        peer({"phone-seal", base64Encode(mac.key().publicKey().raw()), base64Encode(mac.token()), registration.text()});
    const std::string line = json::requiredString(sealed, "line");

    // Our Mac opens the request, derives the same reply key and answers.
    const SyncCrypto::OpenedRequest opened = SyncCrypto::openRequest(line, mac.key());
    EXPECT_EQ(opened.request.token, mac.token());
    EXPECT_EQ(opened.request.registrationID, registration);
    EXPECT_EQ(opened.request.nonce.text(), json::requiredString(sealed, "nonce"));
    EXPECT_EQ(base64Encode(SyncCrypto::exportReplyKey(opened)), json::requiredString(sealed, "replyKey"));

    // Node opens our Mac's reply line with the reply key and nonce that it derived itself.
    const json::Object reply = peer({"phone-open", json::requiredString(sealed, "replyKey"),
                                     json::requiredString(sealed, "nonce"), mac.respond(line)});
    EXPECT_EQ(json::requiredString(reply, "message"), "Published by the Mac");
}

TEST(HpkeInterop, OurPhoneFetchesFromNodeMac_node) {
    if (const auto missing = peerMissing()) GTEST_SKIP() << *missing;
    const P256PrivateKey macKey = P256PrivateKey::generate();
    // Only the key and token matter here; nothing in this test connects to the host and port.
    const MacConnection connection =
        MacConnection::make("192.168.1.20", kSyncPort, macKey.publicKey().raw(), SyncCrypto::makeToken(), false);
    const SyncCrypto::PendingRequest pending = SyncCrypto::sealRequest(connection, std::nullopt);

    // Node, acting as the Mac, gets the private key in base64 and our sealed request line, and
    // answers with the given message.
    const json::Object answer = peer({"mac-answer", base64Encode(macKey.raw()), pending.data, "Hello from Node"});
    const json::Object& request = json::requiredObject(answer, "request");
    EXPECT_EQ(json::requiredInt64(request, "version"), 1);
    EXPECT_EQ(json::requiredString(request, "token"), base64Encode(connection.token));
    // sealRequest was given no registration, so the request must carry none.
    EXPECT_EQ(json::optional(request, "registrationID"), nullptr);
    EXPECT_EQ(json::requiredString(answer, "replyKey"), base64Encode(pending.responseKey));

    // The reply line is base64 of the sealed box, which our side opens with the pending request's
    // state.
    const auto box = base64Decode(json::requiredString(answer, "replyLine"));
    ASSERT_TRUE(box);
    EXPECT_EQ(SyncCrypto::openResponse(*box, pending).message, "Hello from Node");
}

}  // namespace hpke_interop_test
}  // namespace vqsync
