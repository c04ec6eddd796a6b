// The character automaton that decides whether a text is a syntactically legal domain name, in a
// strict and a lax flavour.
#pragma once

#include "util/qvStateMachine.h"

class qvDNSStateMachine : public qvStateMachine
{
public:
	// inAllowUnderscore: '_' allowed inside labels; inLax: '-', '_' and '/' count as letters;
	// inMayStartWithUnderscore: a label may begin with an inner sign (needs inAllowUnderscore).
	qvDNSStateMachine(bool inAllowUnderscore, bool inLax, bool inMayStartWithUnderscore);
	~qvDNSStateMachine() override;

	virtual void setUpMachine(bool inAllowUnderscore, bool inLax, bool inMayStartWithUnderscore);

	static constexpr un32 kNumStates = 6;
	static constexpr un32 kNumTokens = 6;
	static constexpr un32 kNumLegalEnds = 3;

private:
	// This machine's copy of the shared tables with its flag-dependent cells set.
	signed char itsStates[kNumStates * kNumTokens];
	unsigned char itsInputClasses[256];
};
