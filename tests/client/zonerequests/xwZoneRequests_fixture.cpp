// The zone, DNS-server and query request tests run the library in the client's flavour.
#include "support/qvClientFlavour.h"
