// A short text that many records hold alike (a TTL): held once per process and pointed to, in the room
// of one pointer. The texts are kept for the life of the process, up to a bound; a text that finds
// the bound reached is held by its owner alone. Copies share what they can; every thread may use it.
#pragma once

#include <cstdint>
#include <string>

class qvSharedText
{
public:
	qvSharedText() noexcept = default;
	explicit qvSharedText(const std::string& inText) : itsBits(bitsFor(inText)) {}
	qvSharedText(const qvSharedText& inOther) : itsBits(inOther.isOwned() ? own(inOther.text()) : inOther.itsBits) {}
	qvSharedText(qvSharedText&& inOther) noexcept : itsBits(inOther.itsBits) { inOther.itsBits = 0; }
	qvSharedText& operator=(const qvSharedText& inOther)
	{
		if (this != &inOther)
			replace(inOther.isOwned() ? own(inOther.text()) : inOther.itsBits);
		return *this;
	}
	qvSharedText& operator=(qvSharedText&& inOther) noexcept
	{
		if (this != &inOther)
		{
			replace(inOther.itsBits);
			inOther.itsBits = 0;
		}
		return *this;
	}
	qvSharedText& operator=(const std::string& inText)
	{
		replace(bitsFor(inText));
		return *this;
	}
	~qvSharedText() { replace(0); }

	// Valid until the text is replaced; a shared text stays valid for the life of the process.
	const std::string& text() const
	{
		return itsBits == 0 ? kNone : *reinterpret_cast<const std::string*>(itsBits & ~kOwned);
	}
	bool empty() const { return itsBits == 0; }

	// How many texts are held for sharing at most.
	static constexpr size_t kMaxShared = 4096;

private:
	static constexpr std::uintptr_t kOwned = 1;
	static const std::string kNone;

	bool isOwned() const { return (itsBits & kOwned) != 0; }
	// The empty text is 0, a shared text its address, an owned one its address with kOwned.
	static std::uintptr_t bitsFor(const std::string& inText);
	static std::uintptr_t own(const std::string& inText);
	void replace(std::uintptr_t inBits) noexcept
	{
		if (isOwned())
			delete reinterpret_cast<std::string*>(itsBits & ~kOwned);
		itsBits = inBits;
	}

	std::uintptr_t itsBits = 0;
};
