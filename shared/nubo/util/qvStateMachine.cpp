/*
 * Runs a text through a transition table, one byte at a time. State 0 means rejected and is final,
 * since addChar then returns at once; a new machine starts in state 1. The tables must be
 * installed with initStateMachine before the first character, and must outlive the machine's use
 * of them.
 */
#include "util/qvStateMachine.h"

#include "debug/qvInfoLog.h"

namespace
{
void reportFailedCheck(bool inHolds, int inLine, const char* inText)
{
	// Only reports; the caller carries on after a failed check.
	if (!inHolds && qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(__FILE__, inLine, inText);
}
}

qvStateMachine::~qvStateMachine() = default;

void qvStateMachine::initStateMachine(const signed char* inTable, const unsigned char* inInputs,
                                      const signed char* inLegalEnds, un32 inNumStates, un32 inNumTokens,
                                      un32 inNumLegalEnds)
{
	reportFailedCheck(itsTable == nullptr, __LINE__, "itsTable == 0");
	reportFailedCheck((inTable != nullptr) && (inInputs != nullptr) && (inLegalEnds != nullptr), __LINE__,
	                  "(theTable != 0) && (theInputs != 0) && (theLegalEnds != 0)");
	reportFailedCheck((inNumStates > 0) && (inNumTokens > 0) && (inNumLegalEnds > 0), __LINE__,
	                  "(numStates > 0) && (numTokens > 0) && (numLegalEnds > 0)");
	itsTable = inTable;
	itsInputs = inInputs;
	itsLegalEnds = inLegalEnds;
	itsNumStates = inNumStates;
	itsNumTokens = inNumTokens;
	itsNumLegalEnds = inNumLegalEnds;
}

bool qvStateMachine::addChar(char inChar)
{
	if (itsState == 0)
		return false;
	// The rejecting character is counted too: a text refused at its third character gives 3.
	++itsNumProsessedCharacters;
	reportFailedCheck(itsTable != nullptr, __LINE__, "itsTable != 0");
	if (itsTable == nullptr || itsInputs == nullptr)
	{
		itsState = 0;
		return false;
	}
	const un32 theClass = itsInputs[static_cast<unsigned char>(inChar)];
	// A negative table entry becomes a huge unsigned number here and so fails the range test
	// below. With 5 classes, state 2 and class 3 read entry 2 * 5 + 3 = 13.
	const un32 theState = static_cast<un32>(itsState);
	// A table that names a state or class outside its own size rejects rather than reading past its end.
	if (theState >= itsNumStates || theClass >= itsNumTokens)
		itsState = 0;
	else
		itsState = itsTable[theState * itsNumTokens + theClass];
	return itsState != 0;
}

bool qvStateMachine::addString(const char* inText, size_t inLength)
{
	for (size_t i = 0; i < inLength; ++i)
	{
		if (!addChar(inText[i]))
			return false;
	}
	// State carries over between calls, so a text may be fed in pieces; an empty piece just tells
	// whether the present state accepts.
	return isAtLegalEnd();
}

bool qvStateMachine::isAtLegalEnd()
{
	if (itsLegalEnds == nullptr)
		return false;
	for (un32 i = 0; i < itsNumLegalEnds; ++i)
	{
		if (itsLegalEnds[i] == itsState)
			return true;
	}
	return false;
}

un32 qvStateMachine::getNumProsessedCharacters()
{
	return itsNumProsessedCharacters;
}
