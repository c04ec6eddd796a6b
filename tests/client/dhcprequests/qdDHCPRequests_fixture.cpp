// The DHCP request tests run the library in the client's flavour.
#include "support/qvClientFlavour.h"
