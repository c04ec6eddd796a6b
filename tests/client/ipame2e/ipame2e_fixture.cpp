// The end-to-end address-management suites run the library in the client's flavour.
#include "support/qvClientFlavour.h"
