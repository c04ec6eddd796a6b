// A stand-in source that breaks its layer: the layer check must fail on it.
#include "voskdns/vuzNetTypes.h"
#include "netrequests/vuzNReqLogin.h"
