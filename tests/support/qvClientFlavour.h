// Client test programs run the library in the client's flavour, as qvcmd does. Each client test
// directory includes this header from exactly one of its files (its *_fixture.cpp).
#pragma once

#include "qvFlavour.h"

namespace qvtest
{
// Set during static initialisation, before main and before any test's own static objects use
// the library through the flavour-dependent paths.
inline const bool kClientFlavourSet = (qvSetLibraryFlavour(qvLibraryFlavour::client), true);
} // namespace qvtest
