// The cryptors as the client uses them: this program runs in the client flavour.
#include "support/qvClientFlavour.h"
