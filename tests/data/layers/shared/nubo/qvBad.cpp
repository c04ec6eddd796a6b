// A library source that breaks its layer.
#include "sxServer.h"
