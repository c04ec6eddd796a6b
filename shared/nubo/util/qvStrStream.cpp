#include "util/qvStrStream.h"

qvStrStream::~qvStrStream()
{
	// A buffer frozen by str() would otherwise stay allocated.
	freeze(false);
}
