// Support shared by the fuzz targets: the byte reader that splits one input into choices and texts,
// the one-time set-up that keeps the log quiet while every log text is still built, and the check
// that stops the run on a broken invariant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qvTypes.h"

// Every target defines the libFuzzer entry point; the replay main and libFuzzer both call it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize);

// Reads an input front to back: fixed-size choices first, texts after. Once the bytes run out every
// read gives zeros or the empty text, so each input maps to exactly one run.
class qvFuzzData
{
public:
	qvFuzzData(const uint8_t* inData, size_t inSize) : itsData(inData), itsSize(inSize) {}

	bool empty() const { return itsPos >= itsSize; }
	size_t remaining() const { return itsSize - itsPos; }

	un8 takeUn8()
	{
		return empty() ? 0 : itsData[itsPos++];
	}
	un16 takeUn16()
	{
		const un16 theHigh = takeUn8();
		return static_cast<un16>((theHigh << 8) | takeUn8());
	}
	un32 takeUn32()
	{
		const un32 theHigh = takeUn16();
		return (theHigh << 16) | takeUn16();
	}
	bool takeBool() { return (takeUn8() & 1) != 0; }
	// A value in 0..inCount-1 (0 for a count of 0).
	un32 takeIndex(un32 inCount) { return inCount == 0 ? 0 : takeUn8() % inCount; }

	// Text up to the next byte 0 (consumed) or to the end: lets one input carry several texts.
	std::string takeText()
	{
		std::string theText;
		while (!empty())
		{
			const char theChar = static_cast<char>(itsData[itsPos++]);
			if (theChar == '\0')
				break;
			theText.push_back(theChar);
		}
		return theText;
	}
	// Everything not read yet, byte 0 included.
	std::string takeRest()
	{
		std::string theText(reinterpret_cast<const char*>(itsData) + itsPos, itsSize - itsPos);
		itsPos = itsSize;
		return theText;
	}

private:
	const uint8_t* itsData;
	size_t itsSize;
	size_t itsPos = 0;
};

// Called at the start of every input; the first call routes the log to a handler that drops the
// lines, so that every log text (and every debug check) is still built from the input.
void qvFuzzSetUp();

// A broken invariant: report it and abort, which libFuzzer records as a crash.
[[noreturn]] void qvFuzzFailed(const char* inFile, int inLine, const char* inExpression, const std::string& inDetail);

#define QV_FUZZ_CHECK(expr, detail)                                  \
	do                                                                   \
	{                                                                    \
		if (!(expr))                                                       \
			qvFuzzFailed(__FILE__, __LINE__, #expr, (detail));               \
	} while (false)
