// The client flavour for this test program.
#include "support/qvClientFlavour.h"
