// The loading and update request tests run the library in the client's flavour.
#include "support/qvClientFlavour.h"
