// The allocation of one size on one thread made to fail, for tests of what a failing allocation
// leaves: the replaceable allocation functions of the session suites, on malloc and free.
#include <cstdlib>
#include <new>

#include "xwSessionTest.h"

namespace
{
thread_local size_t tFailingSize = 0;
thread_local bool tFailed = false;

void* allocate(size_t inSize)
{
	if (tFailingSize != 0 && inSize == tFailingSize)
	{
		tFailingSize = 0;
		tFailed = true;
		throw std::bad_alloc();
	}
	if (void* const theBlock = std::malloc(inSize == 0 ? 1 : inSize))
		return theBlock;
	throw std::bad_alloc();
}
}

namespace sessiontest
{
void failAllocationOfSize(size_t inSize)
{
	tFailingSize = inSize;
	tFailed = false;
}

bool allocationFailed()
{
	tFailingSize = 0;
	return tFailed;
}
}

void* operator new(size_t inSize)
{
	return allocate(inSize);
}

void* operator new[](size_t inSize)
{
	return allocate(inSize);
}

void* operator new(size_t inSize, const std::nothrow_t&) noexcept
{
	try
	{
		return allocate(inSize);
	}
	catch (const std::bad_alloc&)
	{
		return nullptr;
	}
}

void* operator new[](size_t inSize, const std::nothrow_t&) noexcept
{
	try
	{
		return allocate(inSize);
	}
	catch (const std::bad_alloc&)
	{
		return nullptr;
	}
}

void operator delete(void* inBlock) noexcept
{
	std::free(inBlock);
}

void operator delete[](void* inBlock) noexcept
{
	std::free(inBlock);
}

void operator delete(void* inBlock, size_t) noexcept
{
	std::free(inBlock);
}

void operator delete[](void* inBlock, size_t) noexcept
{
	std::free(inBlock);
}

void operator delete(void* inBlock, const std::nothrow_t&) noexcept
{
	std::free(inBlock);
}

void operator delete[](void* inBlock, const std::nothrow_t&) noexcept
{
	std::free(inBlock);
}
