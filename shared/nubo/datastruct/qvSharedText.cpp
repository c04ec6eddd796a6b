#include "datastruct/qvSharedText.h"

#include <mutex>
#include <unordered_set>

namespace
{
struct SharedTexts
{
	std::mutex itsMutex;
	// The nodes of the set keep their addresses.
	std::unordered_set<std::string> itsTexts;
};

SharedTexts& sharedTexts()
{
	// Never destroyed: texts handed out stay valid while other statics are torn down.
	static SharedTexts* const sTexts = new SharedTexts;
	return *sTexts;
}
}

const std::string qvSharedText::kNone;

std::uintptr_t qvSharedText::own(const std::string& inText)
{
	return reinterpret_cast<std::uintptr_t>(new std::string(inText)) | kOwned;
}

std::uintptr_t qvSharedText::bitsFor(const std::string& inText)
{
	if (inText.empty())
		return 0;
	// Records read one after another mostly repeat the text the thread shared last.
	thread_local const std::string* sLast = nullptr;
	if (sLast && *sLast == inText)
		return reinterpret_cast<std::uintptr_t>(sLast);
	SharedTexts& theShared = sharedTexts();
	std::lock_guard<std::mutex> theLock(theShared.itsMutex);
	auto theIt = theShared.itsTexts.find(inText);
	if (theIt == theShared.itsTexts.end())
	{
		if (theShared.itsTexts.size() >= kMaxShared)
			return own(inText);
		theIt = theShared.itsTexts.insert(inText).first;
	}
	sLast = &*theIt;
	return reinterpret_cast<std::uintptr_t>(sLast);
}
