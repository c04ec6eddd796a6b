// The XML command tests run the library in the client's flavour.
#include "support/qvClientFlavour.h"
