#include "sxRequest.h"

#include "netobjects/qvNetReader.h"

un16 sxRequest::end() const
{
	return itsReader.good() && itsReader.count() == itsReader.size() ? 0 : 772;
}
