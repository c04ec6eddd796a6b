/*
 * Builds the tables that drive the domain name automaton. Each character is mapped to a class, and
 * the state and class together select the next state. A shared base table is built once, and every
 * machine copies it, adjusts it to its flags and passes its copy to the base class.
 */
#include "dns/qvDNSStateMachine.h"

#include <cstring>

#include "debug/qvInfoLog.h"

namespace
{
// The values are also the column numbers of the state table, so they must match the order of its
// columns.
enum : unsigned char
{
	kClassIllegal = 0,
	kClassLetter = 1,
	kClassDigit = 2,
	kClassInnerSign = 3,
	kClassDot = 4,
	kClassStar = 5
};

constexpr un32 kStates = qvDNSStateMachine::kNumStates;
constexpr un32 kTokens = qvDNSStateMachine::kNumTokens;

// The fixed part, shared by every machine; the cells of '-', '_', '/' and the two cells of a label
// that begins with an inner sign are set per machine.
signed char sStates[kStates * kTokens];
unsigned char sInputs[256];
// A text may end inside a label, after a dot or after a star, so "a." and "*" pass while "a-"
// stops in state 3 and fails.
const signed char kLegalEnds[qvDNSStateMachine::kNumLegalEnds] = {2, 4, 5};

void buildSharedTables()
{
	std::memset(sInputs, kClassIllegal, sizeof(sInputs));
	for (int c = 'A'; c <= 'Z'; ++c)
		sInputs[c] = kClassLetter;
	for (int c = 'a'; c <= 'z'; ++c)
		sInputs[c] = kClassLetter;
	for (int c = '0'; c <= '9'; ++c)
		sInputs[c] = kClassDigit;
	sInputs[static_cast<unsigned char>('.')] = kClassDot;
	sInputs[static_cast<unsigned char>('*')] = kClassStar;

	const signed char kRows[kStates][kTokens] = {
	    {0, 0, 0, 0, 0, 0}, // 0 rejected
	    {0, 2, 2, 0, 0, 5}, // 1 start (inner sign: per machine)
	    {0, 2, 2, 3, 4, 0}, // 2 inside a label
	    {0, 2, 2, 3, 0, 0}, // 3 after an inner sign
	    {0, 2, 2, 0, 0, 5}, // 4 after a dot (inner sign: per machine)
	    {0, 0, 0, 0, 4, 0}, // 5 after a star
	};
	std::memcpy(sStates, kRows, sizeof(sStates));
}
}

qvDNSStateMachine::qvDNSStateMachine(bool inAllowUnderscore, bool inLax, bool inMayStartWithUnderscore)
{
	setUpMachine(inAllowUnderscore, inLax, inMayStartWithUnderscore);
}

qvDNSStateMachine::~qvDNSStateMachine() = default;

void qvDNSStateMachine::setUpMachine(bool inAllowUnderscore, bool inLax, bool inMayStartWithUnderscore)
{
	if (!(inAllowUnderscore || !inMayStartWithUnderscore) && qvInfoLog::checksEnabled())
		qvInfoLog::assertionFailed(__FILE__, __LINE__, "allowUnderscore || !mayStartWithUnderscore");
	// The static initialiser runs the build only once, and it must come before the copies below.
	static const bool sBuilt = (buildSharedTables(), true);
	(void)sBuilt;
	std::memcpy(itsStates, sStates, sizeof(itsStates));
	std::memcpy(itsInputClasses, sInputs, sizeof(itsInputClasses));

	if (inLax)
	{
		// As letters these signs may stand anywhere in a label, so "-a-" passes in the lax
		// flavour.
		itsInputClasses[static_cast<unsigned char>('-')] = kClassLetter;
		itsInputClasses[static_cast<unsigned char>('_')] = kClassLetter;
		itsInputClasses[static_cast<unsigned char>('/')] = kClassLetter;
	}
	else
	{
		itsInputClasses[static_cast<unsigned char>('-')] = kClassInnerSign;
		itsInputClasses[static_cast<unsigned char>('/')] = kClassInnerSign;
		itsInputClasses[static_cast<unsigned char>('_')] = inAllowUnderscore ? kClassInnerSign : kClassIllegal;
	}
	// State 2 continues inside the label and 0 rejects. Despite the flag's name, '-' and '/' share
	// the inner sign class and may then begin a label too.
	const signed char theStartWithSign = inMayStartWithUnderscore ? 2 : 0;
	itsStates[1 * kTokens + kClassInnerSign] = theStartWithSign;
	itsStates[4 * kTokens + kClassInnerSign] = theStartWithSign;

	initStateMachine(itsStates, itsInputClasses, kLegalEnds, kNumStates, kNumTokens, kNumLegalEnds);
}
