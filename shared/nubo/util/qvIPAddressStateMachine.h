// The IPv4 text validator: a dotted quad (octets 0 to 255 with up to three digits, leading zeros
// allowed), optionally the reverse-zone form d.c.b.a.in-addr.arpa. or a final wildcard '*'.
#pragma once

#include "util/qvStateMachine.h"

class qvIPAddressStateMachine : public qvStateMachine
{
public:
	qvIPAddressStateMachine(bool inUnderstandArpaFormat = false, bool inAllowWildcard = false);

	bool addChar(char inChar) override;
	bool isAtLegalEnd() override;

	// The text so far is a prefix of a dotted quad that ends after an octet (10, 10.1, 10.1.2.3),
	// or a lone wildcard part.
	bool isLegalPartialAddress();
	bool isInArpaFormat();
	bool hasWildcard();

	static constexpr un32 kNumStates = 21;
	static constexpr un32 kNumTokens = 20;
	static constexpr un32 kNumLegalEnds = 7;

private:
	static void setUpTables();

	bool itsUnderstandArpaFormatFlag;
	bool itsAllowWildcardFlag;
	un32 itsNumDots = 0;

	static signed char states[kNumStates * kNumTokens];
	static unsigned char inputs[256];
	static const signed char legalEndStates[kNumLegalEnds];
	static bool stateMachineIsSetUp;
};
