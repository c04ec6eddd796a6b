// The address-management, server-registration and organisation request tests run the library in
// the client's flavour.
#include "support/qvClientFlavour.h"
