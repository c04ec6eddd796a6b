/*
 * Classifies each character, follows a transition table held in static arrays, and judges the text
 * by the state it ends in together with a count of dots. The constructor fills those shared arrays
 * and only then hands them to the base class. Characters go through addChar, which counts dots
 * beside the base class's own step. The table says how one octet, the reverse-zone suffix or a
 * wildcard is spelled but not how many octets there are, so the end queries need the dot count as
 * well.
 */
#include "util/qvIPAddressStateMachine.h"

#include <cstring>

#include "debug/qvInfoLog.h"

namespace
{
// Input classes.
enum : unsigned char
{
	kClassOther = 0,
	kClassI = 1,
	kClassN = 2,
	kClassHyphen = 3,
	kClassDot = 4,
	kClassStar = 5,
	kClassA = 6,
	kClassD = 7,
	kClassR = 8,
	kClassP = 9,
	kClassDigit0 = 10
};
}

signed char qvIPAddressStateMachine::states[kNumStates * kNumTokens];
unsigned char qvIPAddressStateMachine::inputs[256];
// States 2 to 6 have read at least one digit of an octet, 19 the final dot of the reverse-zone
// suffix, 20 the wildcard. State 1 is left out, so a text that stops after a dot, such as "10.1.",
// is not at a legal end.
const signed char qvIPAddressStateMachine::legalEndStates[kNumLegalEnds] = {2, 3, 4, 5, 6, 19, 20};
bool qvIPAddressStateMachine::stateMachineIsSetUp = false;

void qvIPAddressStateMachine::setUpTables()
{
	// Filled once, by the first construction on any thread.
	static const bool sFilled = [] {
		std::memset(inputs, kClassOther, sizeof(inputs));
		inputs[static_cast<unsigned char>('i')] = kClassI;
		inputs[static_cast<unsigned char>('n')] = kClassN;
		inputs[static_cast<unsigned char>('-')] = kClassHyphen;
		inputs[static_cast<unsigned char>('.')] = kClassDot;
		inputs[static_cast<unsigned char>('*')] = kClassStar;
		inputs[static_cast<unsigned char>('a')] = kClassA;
		inputs[static_cast<unsigned char>('d')] = kClassD;
		inputs[static_cast<unsigned char>('r')] = kClassR;
		inputs[static_cast<unsigned char>('p')] = kClassP;
		for (int theDigit = 0; theDigit <= 9; ++theDigit)
			inputs[static_cast<unsigned char>('0' + theDigit)] = static_cast<unsigned char>(kClassDigit0 + theDigit);

		// Transitions not set below stay 0. State 0 is no legal end and its own row stays all 0,
		// so it leads nowhere else.
		std::memset(states, 0, sizeof(states));
		auto theSet = [](int inState, int inClass, int inNext) {
			states[inState * kNumTokens + inClass] = static_cast<signed char>(inNext);
		};
		auto theSetDigits = [&theSet](int inState, int inFrom, int inTo, int inNext) {
			for (int theDigit = inFrom; theDigit <= inTo; ++theDigit)
				theSet(inState, kClassDigit0 + theDigit, inNext);
		};
		// 1: start of an octet.
		theSetDigits(1, 0, 1, 3);
		// A leading 2 needs its own state because the second digit decides which third digits fit:
		// 255 runs 1, 2, 5, 6, while the last digit of 256 finds no transition from state 5.
		theSetDigits(1, 2, 2, 2);
		theSetDigits(1, 3, 9, 4);
		theSet(1, kClassI, 7);
		// State 20 has no transitions out, which makes the wildcard the last part of the text.
		theSet(1, kClassStar, 20);
		// 2: first digit 2.
		theSetDigits(2, 0, 4, 4);
		theSetDigits(2, 5, 5, 5);
		theSetDigits(2, 6, 9, 6);
		theSet(2, kClassDot, 1);
		// 3: first digit 0 or 1.
		theSetDigits(3, 0, 9, 4);
		theSet(3, kClassDot, 1);
		// 4: any third digit allowed.
		theSetDigits(4, 0, 9, 6);
		theSet(4, kClassDot, 1);
		// 5: digits 25.
		theSetDigits(5, 0, 5, 6);
		theSet(5, kClassDot, 1);
		// 6: octet complete.
		theSet(6, kClassDot, 1);
		// 7 to 18: in-addr.arpa.
		theSet(7, kClassN, 8);
		theSet(8, kClassHyphen, 9);
		theSet(9, kClassA, 10);
		theSet(10, kClassD, 11);
		theSet(11, kClassD, 12);
		theSet(12, kClassR, 13);
		theSet(13, kClassDot, 14);
		theSet(14, kClassA, 15);
		theSet(15, kClassR, 16);
		theSet(16, kClassP, 17);
		theSet(17, kClassA, 18);
		theSet(18, kClassDot, 19);
		stateMachineIsSetUp = true;
		return true;
	}();
	(void)sFilled;
}

qvIPAddressStateMachine::qvIPAddressStateMachine(bool inUnderstandArpaFormat, bool inAllowWildcard)
    : itsUnderstandArpaFormatFlag(inUnderstandArpaFormat), itsAllowWildcardFlag(inAllowWildcard)
{
	qvAssert(!itsUnderstandArpaFormatFlag || !itsAllowWildcardFlag);
	setUpTables();
	initStateMachine(states, inputs, legalEndStates, kNumStates, kNumTokens, kNumLegalEnds);
}

bool qvIPAddressStateMachine::addChar(char inChar)
{
	// The dot is counted whether or not the base class accepts it.
	if (inChar == '.')
		++itsNumDots;
	return qvStateMachine::addChar(inChar);
}

bool qvIPAddressStateMachine::isAtLegalEnd()
{
	switch (itsState)
	{
	case 19:
		// Four dots end the four octets and two more belong to "in-addr." and "arpa.", so
		// 4.3.2.1.in-addr.arpa. has exactly six.
		return itsUnderstandArpaFormatFlag && itsNumDots == 6;
	case 20:
		// The wildcard may stand for one or more trailing octets: "*" has no dot, "10.*" one and
		// "10.1.2.*" three.
		return itsAllowWildcardFlag && itsNumDots <= 3;
	default:
		return qvStateMachine::isAtLegalEnd() && itsNumDots == 3;
	}
}

bool qvIPAddressStateMachine::isLegalPartialAddress()
{
	// Asks the base class and not the override above, which would insist on three dots: "10.1"
	// ends in state 3 with one dot and passes here only.
	return itsNumProsessedCharacters > 0 && qvStateMachine::isAtLegalEnd() && itsNumDots <= 3;
}

bool qvIPAddressStateMachine::isInArpaFormat()
{
	return isAtLegalEnd() && itsState == 19;
}

bool qvIPAddressStateMachine::hasWildcard()
{
	return isAtLegalEnd() && itsState == 20;
}
