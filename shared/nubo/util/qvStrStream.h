// The in-memory text stream whose dynamic buffer is released with the stream, also after its
// text was taken with str().
#pragma once

// The character-array streams are the standard's deprecated ones; include them without the
// compiler's general warning about deprecated headers.
#ifdef __DEPRECATED
#define QV_STRSTREAM_DEPRECATED 1
#undef __DEPRECATED
#endif
#include <strstream>
#ifdef QV_STRSTREAM_DEPRECATED
#define __DEPRECATED 1
#undef QV_STRSTREAM_DEPRECATED
#endif

class qvStrStream : public std::strstream
{
public:
	qvStrStream() = default;
	~qvStrStream() override;
};
