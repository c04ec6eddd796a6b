/*
 * Parses a filter text into terms and tests rows against them. Setting the text only marks it as
 * changed; the next call of matches parses it, and later rows reuse the terms. A row must pass
 * each term in turn, so the first failure ends the test and a filter without terms passes every
 * row.
 */
#include "controllers/xwQuickFilter.h"

#include "messages/qvException.h"
#include "parser/qvStreamLexer.h"

void xwQuickFilter::setFilterStr(const std::string& inText)
{
	itsFilterStr = inText;
	itsNeedsParse = true;
}

// Needs a non-empty value, as it reads the first character at once. The marks are taken in the
// order "!", "^", "$": "!^ab$" ends as a negated match_equals with the value "ab". A lone "!"
// makes the term inactive.
void xwQuickFilter::applyMarks(column& ioTerm)
{
	std::string& theValue = ioTerm.value;
	if (theValue[0] == '!')
	{
		qvStringUtils::trimLeft(theValue, '!');
		ioTerm.negate = true;
		if (theValue.empty())
		{
			ioTerm.active = false;
			return;
		}
	}
	if (theValue[0] == '^')
	{
		qvStringUtils::trimLeft(theValue, '^');
		ioTerm.op = qvStringUtils::match_startsWith;
		if (theValue.empty())
			return;
	}
	if (theValue.back() == '$')
	{
		qvStringUtils::trimRight(theValue, '$');
		ioTerm.op = ioTerm.op == qvStringUtils::match_startsWith ? qvStringUtils::match_equals
		                                                           : qvStringUtils::match_endsWith;
	}
}

void xwQuickFilter::parseFilterStr()
{
	itsTerms.clear();
	// Cleared before parsing, so a text that cannot be parsed is not tried again for each row.
	itsNeedsParse = false;
	if (itsFilterStr.empty())
		return;
	// Blank and TAB separate words, ':' is a token of its own, quotes around a whole word go, and a
	// backslash escapes the next character (or gives the code of three decimal digits).
	qvStreamLexer theLexer(itsFilterStr);
	theLexer.setCharFlags(static_cast<un8>(':'), kCharSpecial);
	theLexer.itsStripQuotes = true;
	theLexer.itsDecimalEscapes = true;
	try
	{
		int theToken = theLexer.nextToken();
		while (theToken != kTokenEOF && theToken != kTokenEOL)
		{
			column theTerm;
			// The text is taken before the next token is read, because only that token shows
			// whether this word was a column prefix.
			theTerm.value = theLexer.tokenAsString();
			theToken = theLexer.nextToken();
			if (theToken == ':')
			{
				// A prefix selects every column whose name starts with it, so a short one may
				// select several. If it selects none, the term turns inactive and rejects all
				// rows.
				for (un32 i = 0; i < itsColNames.size(); ++i)
					if (qvStringUtils::startsWith(itsColNames[i], theTerm.value, false))
						theTerm.columns.insert(i);
				theTerm.value.clear();
				theTerm.active = !theTerm.columns.empty();
				theToken = theLexer.nextToken();
				if (theToken == kTokenWord)
				{
					theTerm.value = theLexer.tokenAsString();
					theToken = theLexer.nextToken();
				}
			}
			// After a colon with no word the value is still empty, and applyMarks must not see
			// that.
			if (!theTerm.value.empty())
				applyMarks(theTerm);
			itsTerms.push_back(theTerm);
		}
	}
	catch (const qvException&)
	{
		// An unclosed quote (or a dangling escape): no row passes until the text changes.
		column theBroken;
		theBroken.active = false;
		itsTerms.push_back(theBroken);
	}
}

bool xwQuickFilter::termPasses(const column& inTerm, const std::string& inRow, const std::vector<std::string>& inFields)
{
	if (!inTerm.active)
		return false;
	// A plain word without a column is looked for in the unsplit row, which needs no fields.
	if (inTerm.columns.empty() && inTerm.op == qvStringUtils::match_contains)
		return qvStringUtils::contains(inRow, inTerm.value, false) != inTerm.negate;
	for (un32 i = 0; i < inFields.size(); ++i)
	{
		// Field positions are the column indexes that parseFilterStr stored.
		if (!inTerm.columns.empty() && inTerm.columns.count(i) == 0)
			continue;
		if (qvStringUtils::matchString(inFields[i], inTerm.value, inTerm.op) != inTerm.negate)
			return true;
	}
	return false;
}

bool xwQuickFilter::matches(const std::string& inRow)
{
	if (itsNeedsParse)
		parseFilterStr();
	std::vector<std::string> theFields;
	bool theSplit = false;
	for (const column& theTerm : itsTerms)
	{
		// The row is split once, by the first term that looks at single columns.
		if (!theSplit && theTerm.active && !(theTerm.columns.empty() && theTerm.op == qvStringUtils::match_contains))
		{
			// An empty row yields no fields, so a term on single columns fails for it.
			if (!inRow.empty())
				qvStringUtils::strToStrVector(inRow, theFields, '\t', false, 0xFFFFFFFF);
			theSplit = true;
		}
		if (!termPasses(theTerm, inRow, theFields))
			return false;
	}
	return true;
}
