/*
 * Prepares and enters new Linux namespaces for a forked child. currentUserMaps formats the uid and
 * gid map lines beforehand. enterPrivateNamespaces then only has to unshare, write small /proc
 * files and remount, without formatting or allocating.
 */
#include "testing/private_namespaces.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>

namespace raid::testing {

namespace {

bool writeNamespaceMap(const char* path, const char* text, std::size_t length) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool written = ::write(fd, text, length) == static_cast<ssize_t>(length);
    ::close(fd);
    return written;
}

}  // namespace

NamespaceUserMaps currentUserMaps() {
    NamespaceUserMaps maps;
    const unsigned uid = ::geteuid(), gid = ::getegid();
    // Maps the effective id onto itself, one id wide: uid 1000 gives "1000 1000 1\n", 12 bytes.
    maps.uidLength = static_cast<std::size_t>(std::snprintf(maps.uid, sizeof maps.uid, "%u %u 1\n", uid, uid));
    maps.gidLength = static_cast<std::size_t>(std::snprintf(maps.gid, sizeof maps.gid, "%u %u 1\n", gid, gid));
    return maps;
}

bool enterPrivateNamespaces(int cloneFlags, const NamespaceUserMaps& maps) {
    if (::unshare(cloneFlags) != 0) {
        if (::unshare(CLONE_NEWUSER | cloneFlags) != 0) return false;
        // The kernel requires setgroups to be denied before an unprivileged process may write
        // gid_map.
        if (!writeNamespaceMap("/proc/self/setgroups", "deny", 4) ||
            !writeNamespaceMap("/proc/self/uid_map", maps.uid, maps.uidLength) ||
            !writeNamespaceMap("/proc/self/gid_map", maps.gid, maps.gidLength))
            return false;
    }
    return (cloneFlags & CLONE_NEWNS) == 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

}  // namespace raid::testing
