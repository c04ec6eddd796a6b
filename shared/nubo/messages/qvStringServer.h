// A registry of constant texts by number. Texts are registered at start-up and read afterwards; the
// registry itself takes no lock.
#pragma once

#include <map>
#include <string>

#include "qvTypes.h"

class qvStringServer
{
public:
	// One entry of a table given to addStrings; identifier 0 ends the table.
	struct entry
	{
		un32 itsRef;
		const char* itsText;
	};

	// Registers a text; an identifier already present gets the new text (a debug check reports it).
	void addString(un32 inRef, const char* inText);
	// Registers every entry up to the one with identifier 0.
	void addStrings(const entry* inEntries);
	// The text of the identifier; empty for identifier 0 and for one that is not registered (a
	// debug check reports the latter).
	std::string getString(un32 inRef) const;

private:
	std::map<un32, const char*> itsStrMap;
};
