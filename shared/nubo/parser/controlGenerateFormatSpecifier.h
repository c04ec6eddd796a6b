// The counter substitution with which a kept $GENERATE record's owner and data templates are
// test-expanded: "$" is the counter, "$$" a literal "$", and "${offset[,width[,base]]}" the counter plus
// an offset, zero-padded to the width, in decimal, octal, hexadecimal or nibble form.
#pragma once

#include <string>

#include "qvTypes.h"

class controlGenerateFormatSpecifier
{
public:
	enum controlGenerateBase
	{
		base_decimal = 0,
		base_octal = 1,
		base_hexadecimal = 2,
		base_nibble = 3
	};

	// Substitutes every counter reference of the template in place for the value; false when a field
	// format is malformed (the template is then partly substituted).
	static bool processField(std::string& ioTemplate, int64 inValue);
	// The value plus the offset, zero-padded to the width, in decimal, octal or hexadecimal; octal and
	// hexadecimal give the 32-bit two's complement of a negative sum. The nibble base is not printed here
	// (an assertion line and the empty text).
	static std::string getFieldOutput(int32 inOffset, un16 inWidth, controlGenerateBase inBase, int64 inValue);
};
