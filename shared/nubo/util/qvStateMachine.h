// A table-driven character automaton: a transition table indexed by state and input class,
// a map from byte to input class and a list of accepting states.
#pragma once

#include <cstddef>

#include "qvTypes.h"

class qvStateMachine
{
public:
	qvStateMachine() = default;
	qvStateMachine(const qvStateMachine&) = delete;
	qvStateMachine& operator=(const qvStateMachine&) = delete;
	virtual ~qvStateMachine();

	// Feeds one character; false once the machine has rejected the text.
	virtual bool addChar(char inChar);
	// Feeds the characters in turn; false at the first rejected one, else whether the machine
	// ends in an accepting state.
	virtual bool addString(const char* inText, size_t inLength);
	virtual bool isAtLegalEnd();
	// The characters fed while the machine had not yet rejected the text.
	virtual un32 getNumProsessedCharacters();

	// Installs the tables (kept, not copied) and their sizes.
	void initStateMachine(const signed char* inTable, const unsigned char* inInputs,
	                      const signed char* inLegalEnds, un32 inNumStates, un32 inNumTokens,
	                      un32 inNumLegalEnds);

	signed char getState() const { return itsState; }

protected:
	const signed char* itsTable = nullptr;
	const unsigned char* itsInputs = nullptr;
	const signed char* itsLegalEnds = nullptr;
	un32 itsNumStates = 0;
	un32 itsNumTokens = 0;
	un32 itsNumLegalEnds = 0;
	un32 itsNumProsessedCharacters = 0;
	signed char itsState = 1;
};
