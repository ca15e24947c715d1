#include "testing/fake_services.hpp"
