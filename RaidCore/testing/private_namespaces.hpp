// Namespaces of its own for a forked test child (mounts, network): entered as root, or
// inside a user namespace that maps only the current user where the machine allows that.
// What the child calls after the fork makes system calls only, so it is safe in the child
// of a program with threads.
#pragma once

#include <cstddef>

namespace raid::testing {

// The user namespace's maps, made before the fork.
struct NamespaceUserMaps {
    char uid[64] = {};
    char gid[64] = {};
    std::size_t uidLength = 0, gidLength = 0;
};
NamespaceUserMaps currentUserMaps();

// In the forked child: unshare the namespaces of `cloneFlags` (CLONE_NEWNS, CLONE_NEWNET...),
// inside a new user namespace when this user may not do it directly; with CLONE_NEWNS, every
// mount is made private so that nothing leaks back. False when the machine allows neither.
bool enterPrivateNamespaces(int cloneFlags, const NamespaceUserMaps& maps);

// The exit status a child gives when it could not: the caller's test skips.
inline constexpr int kNoPrivateNamespaces = 77;

}  // namespace raid::testing
