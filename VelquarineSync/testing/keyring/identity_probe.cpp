// Loads the Mac's pairing identity from the Secret Service as the application does and prints
// its public key and token in base64. The keyring tests start several, all loading at one given
// moment, to race the identity's creation.
#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "base64.hpp"
#include "mac_pairing_identity_store.hpp"
#include "secret_service_keychain.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: sync_keyring_probe LOCK_FILE START_AT_UNIX_MILLISECONDS\n";
        return 2;
    }
    try {
        // Every probe of one race starts its load at the same moment.
        std::this_thread::sleep_until(std::chrono::system_clock::time_point(std::chrono::milliseconds(std::stoll(argv[2]))));
        vqsync::SecretServiceKeychain backend(argv[1]);
        vqsync::SyncKeychain keychain(backend);
        vqsync::MacSystemPairingKeychain pairing(keychain);
        const vqsync::MacPairingIdentityStore store{.keychain = &pairing};
        const vqsync::MacPairingIdentity identity = store.load(false);
        std::cout << vqsync::base64Encode(identity.privateKey.publicKey().raw()) << ' '
                  << vqsync::base64Encode(identity.token) << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cout << e.what() << '\n';
        return 1;
    }
}
