/*
 * Checks the expansion of $ and ${offset,width,base} in a template: the counter plus the offset is
 * written in the given base and padded with zeros to the width. processField rewrites its string
 * in place and answers with a bool, so its tests start from a fresh std::string for each template;
 * getFieldOutput is called directly for the digits alone.
 */
#include <gtest/gtest.h>

#include "parser/controlGenerateFormatSpecifier.h"

TEST(controlGenerateFormatSpecifier, SubstitutesCounterReferences)
{
	struct Case
	{
		const char* itsTemplate;
		int64 itsValue;
		const char* itsExpected;
	};
	// A nibble base writes the hexadecimal digits lowest first: 26 is 0x1a, padded to 001a, giving
	// a.1.0.0. Offset -8 on 5 gives -3, which in hexadecimal is its 32-bit pattern fffffffd.
	const Case kCases[] = {
	    {"host$", 7, "host7"},
	    {"${0,3,d}", 7, "007"},
	    {"${16,2,x}", 0, "10"},
	    {"${0,4,X}", 255, "00ff"},
	    {"${0,4,n}", 26, "a.1.0.0"},
	    {"${0,0,N}.ip6", 0x1f, "f.1.ip6"},
	    {"${ -1 , 2 , o }", 9, "10"},
	    {"${-8}", 5, "-3"},
	    {"${-8,0,x}", 5, "fffffffd"},
	    {"${2}", 5, "7"},
	    {"$$ and $", 3, "$ and 3"},
	    {"$$$", 3, "$3"},
	    {"a$b$", 12, "a12b12"},
	    {"no counter", 1, "no counter"},
	    {"", 1, ""},
	    // Values beyond 32 bits do not wrap.
	    {"${1}", 4294967295LL, "4294967296"},
	};
	for (const auto& theCase : kCases)
	{
		std::string theText = theCase.itsTemplate;
		EXPECT_TRUE(controlGenerateFormatSpecifier::processField(theText, theCase.itsValue)) << theCase.itsTemplate;
		EXPECT_EQ(theText, theCase.itsExpected) << theCase.itsTemplate;
	}
}

TEST(controlGenerateFormatSpecifier, MalformedSpecificationsFail)
{
	for (const char* theTemplate : {"host${0,3", "${}", "${x}", "${0,3,d,1}", "${0,3,q}", "${0,3,dd}", "${0,-1}",
	                                "${0,65536}", "${0,,d}", "${3000000000}", "a${1}${"})
	{
		std::string theText = theTemplate;
		EXPECT_FALSE(controlGenerateFormatSpecifier::processField(theText, 1)) << theTemplate;
	}
}

TEST(controlGenerateFormatSpecifier, FieldOutput)
{
	using Spec = controlGenerateFormatSpecifier;
	EXPECT_EQ(Spec::getFieldOutput(0, 3, Spec::base_decimal, 7), "007");
	EXPECT_EQ(Spec::getFieldOutput(1, 0, Spec::base_octal, 7), "10");
	EXPECT_EQ(Spec::getFieldOutput(0, 6, Spec::base_hexadecimal, 0xabc), "000abc");
	EXPECT_EQ(Spec::getFieldOutput(0, 4, Spec::base_nibble, 1), "");
}
