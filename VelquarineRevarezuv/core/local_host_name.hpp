// The name by which phones on the local network reach this computer: the host name that
// Avahi announces (".local") when avahi-daemon answers, else the first private IPv4 address
// of an interface that is up and not loopback. Never "localhost", which would point a phone
// at itself. Empty when there is neither.
#pragma once

#include <string>

namespace vq {

std::string localHostName();

// The Avahi part alone; empty when avahi-daemon does not answer on the system bus.
std::string avahiHostName();
// The address part alone.
std::string firstPrivateIPv4();

}  // namespace vq
