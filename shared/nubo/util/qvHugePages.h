// A hint for large blocks of memory that are filled once from start to end: the system may back
// them with large pages, so that their first touch costs one fault per large page instead of one
// per small page.
#pragma once

#include <cstddef>
#include <memory>

// Advises the whole pages inside the block; blocks below a few large pages are left alone. Only a
// hint: the block behaves the same whether the system follows it or not.
void qvAdviseHugePages(void* inStart, size_t inLength);

// An allocator for containers that grow large and are filled once from start to end (a change
// list of every record of a zone): each block it gives is advised as above.
template <typename T> struct qvHugePageAllocator
{
	using value_type = T;

	qvHugePageAllocator() noexcept = default;
	template <typename U> qvHugePageAllocator(const qvHugePageAllocator<U>&) noexcept {}

	T* allocate(size_t inCount)
	{
		T* const theBlock = std::allocator<T>().allocate(inCount);
		qvAdviseHugePages(theBlock, inCount * sizeof(T));
		return theBlock;
	}
	void deallocate(T* inBlock, size_t inCount) noexcept { std::allocator<T>().deallocate(inBlock, inCount); }

	template <typename U> bool operator==(const qvHugePageAllocator<U>&) const noexcept { return true; }
	template <typename U> bool operator!=(const qvHugePageAllocator<U>&) const noexcept { return false; }
};
