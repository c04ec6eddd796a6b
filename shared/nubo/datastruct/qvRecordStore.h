// The records of a collection filed by type: the types in ascending order, the records of one type in
// the order they were filed. The entries live in blocks that grow with the store, so that filing a
// record allocates nothing of its own; an entry keeps its address until it is removed. Iterators show
// each entry as a map's element would (first: the type, second: the entry) and stay valid until the
// store changes. The lists by type are made when they are first asked for (TypeOf gives an entry's
// type): until then the blocks hold the entries in the order they were filed, and a store that is
// only filed and walked in another order (a zone read and written) never needs them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "datastruct/qvResRecType.h"
#include "debug/qvInfoLog.h"

template <typename Data, typename TypeOf>
class qvRecordStore
{
	typedef std::map<qvResRecType, std::vector<Data*>> typeLists;

public:
	template <typename D>
	struct entry
	{
		const qvResRecType first;
		D& second;
	};

	template <typename D, typename ListIterator>
	class basicIterator
	{
	public:
		typedef std::forward_iterator_tag iterator_category;
		typedef entry<D> value_type;
		typedef std::ptrdiff_t difference_type;
		typedef value_type reference;
		struct pointer
		{
			value_type itsEntry;
			const value_type* operator->() const { return &itsEntry; }
		};

		basicIterator() = default;
		basicIterator(ListIterator inList, size_t inIndex) : itsList(inList), itsIndex(inIndex) {}
		// A mutable iterator converts to a constant one.
		template <typename OtherD, typename OtherList>
		basicIterator(const basicIterator<OtherD, OtherList>& inOther)
		    : itsList(inOther.itsList), itsIndex(inOther.itsIndex)
		{
		}

		reference operator*() const { return value_type{itsList->first, *itsList->second[itsIndex]}; }
		pointer operator->() const { return pointer{**this}; }
		D* data() const { return itsList->second[itsIndex]; }
		basicIterator& operator++()
		{
			if (++itsIndex == itsList->second.size())
			{
				++itsList;
				itsIndex = 0;
			}
			return *this;
		}
		basicIterator operator++(int)
		{
			basicIterator theOld = *this;
			++*this;
			return theOld;
		}
		bool operator==(const basicIterator& inOther) const
		{
			return itsList == inOther.itsList && itsIndex == inOther.itsIndex;
		}
		bool operator!=(const basicIterator& inOther) const { return !(*this == inOther); }

	private:
		template <typename, typename>
		friend class basicIterator;

		ListIterator itsList{};
		size_t itsIndex = 0;
	};

	typedef basicIterator<Data, typename typeLists::iterator> iterator;
	typedef basicIterator<const Data, typename typeLists::const_iterator> const_iterator;

	qvRecordStore() = default;
	~qvRecordStore() { destroyAll(); }
	qvRecordStore(const qvRecordStore&) = delete;
	qvRecordStore& operator=(const qvRecordStore&) = delete;

	size_t size() const { return itsSize; }
	bool empty() const { return itsSize == 0; }

	iterator begin() { return iterator(lists().begin(), 0); }
	iterator end() { return iterator(lists().end(), 0); }
	const_iterator begin() const { return const_iterator(lists().begin(), 0); }
	const_iterator end() const { return const_iterator(lists().end(), 0); }
	// The first entry of the type or of the next type above it.
	iterator lowerBound(qvResRecType inType) { return iterator(lists().lower_bound(inType), 0); }
	const_iterator lowerBound(qvResRecType inType) const
	{
		return const_iterator(lists().lower_bound(inType), 0);
	}
	// The first entry of the next type above it.
	iterator upperBound(qvResRecType inType) { return iterator(lists().upper_bound(inType), 0); }
	const_iterator upperBound(qvResRecType inType) const
	{
		return const_iterator(lists().upper_bound(inType), 0);
	}
	// The first entry of the type, or end().
	iterator find(qvResRecType inType) { return iterator(lists().find(inType), 0); }
	const_iterator find(qvResRecType inType) const
	{
		return const_iterator(lists().find(inType), 0);
	}

	// Files the entry after the others of its type.
	Data* add(qvResRecType inType, Data&& inData) { return emplace(inType, std::move(inData)); }
	// Files an entry made in its place from the arguments, after the others of its type.
	template <typename... Arguments>
	Data* emplace(qvResRecType inType, Arguments&&... inArguments)
	{
		// Asks of the construction below itself, braces and all: the type traits construct with
		// parentheses, which not every compiler accepts for an aggregate such as recordData.
		static_assert(noexcept(new (std::declval<Data*>()) Data{std::declval<Arguments>()...}),
		              "a place taken is a place filled");
		Data* const theSlot = takeSlot();
		new (theSlot) Data{std::forward<Arguments>(inArguments)...};
		try
		{
			if (itsListed)
				listOf(inType).push_back(theSlot);
		}
		catch (...)
		{
			// No room in the type's list: the entry is not filed.
			theSlot->~Data();
			itsFree.push_back(theSlot);
			throw;
		}
		++itsSize;
		return theSlot;
	}
	// Files an entry of one type under another, after the others of that type; it keeps its address.
	void refile(Data* inData, qvResRecType inOld, qvResRecType inNew)
	{
		if (inOld == inNew)
			return;
		lists();
		unlist(inData, inOld);
		listOf(inNew).push_back(inData);
	}
	void remove(Data* inData, qvResRecType inType)
	{
		lists();
		unlist(inData, inType);
		releaseSlot(inData);
	}
	// Removes every entry the test picks, keeping the order of the others.
	template <typename Test>
	size_t removeIf(Test inDoomed)
	{
		size_t theRemoved = 0;
		lists();
		for (auto theList = itsLists.begin(); theList != itsLists.end();)
		{
			std::vector<Data*>& theEntries = theList->second;
			const auto theKept = std::stable_partition(theEntries.begin(), theEntries.end(),
			                                           [&inDoomed](Data* inData) { return !inDoomed(*inData); });
			for (auto theIt = theKept; theIt != theEntries.end(); ++theIt)
				releaseSlot(*theIt);
			theRemoved += static_cast<size_t>(theEntries.end() - theKept);
			theEntries.erase(theKept, theEntries.end());
			theList = theEntries.empty() ? eraseList(theList) : std::next(theList);
		}
		return theRemoved;
	}
	void clear()
	{
		destroyAll();
		itsLists.clear();
		itsListed = false;
		itsLastList = nullptr;
		itsBlocks.clear();
		itsBlockUsed = 0;
		itsBlockSize = 0;
		itsFree.clear();
		itsSize = 0;
	}

private:
	static constexpr size_t kFirstBlock = 8;
	static constexpr size_t kLargestBlock = 4096;
	static_assert(alignof(Data) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "a block holds entries at its start");
	// A place taken is a place filled: the blocks are read as full up to their last place taken.
	static_assert(std::is_nothrow_move_constructible_v<Data>, "an entry moves into its place without throwing");

	// The lists by type, made from the blocks on first use. Before that every entry was filed since
	// the store was last empty and none removed (removing makes the lists), so the blocks hold them
	// in the order they were filed.
	typeLists& lists() const
	{
		if (!itsListed)
		{
			for (size_t b = 0; b < itsBlocks.size(); ++b)
			{
				Data* const theFirst = reinterpret_cast<Data*>(itsBlocks[b].itsMemory.get());
				const size_t theUsed = b + 1 == itsBlocks.size() ? itsBlockUsed : itsBlocks[b].itsSize;
				for (size_t i = 0; i < theUsed; ++i)
					listOf(TypeOf()(theFirst[i])).push_back(theFirst + i);
			}
			itsListed = true;
		}
		return itsLists;
	}
	std::vector<Data*>& listOf(qvResRecType inType) const
	{
		if (!itsLastList || itsLastType != inType)
		{
			itsLastList = &itsLists[inType];
			itsLastType = inType;
		}
		return *itsLastList;
	}
	typename typeLists::iterator eraseList(typename typeLists::iterator inList)
	{
		if (itsLastList == &inList->second)
			itsLastList = nullptr;
		return itsLists.erase(inList);
	}
	void unlist(Data* inData, qvResRecType inType)
	{
		const auto theList = itsLists.find(inType);
		qvAssert(theList != itsLists.end());
		if (theList == itsLists.end())
			return;
		std::vector<Data*>& theEntries = theList->second;
		// Entries are mostly removed in the order they were filed: the search starts where the
		// last one of the type was taken out and wraps.
		const size_t theSize = theEntries.size();
		const size_t theStart = itsUnlistType == inType && itsUnlistHint < theSize ? itsUnlistHint : 0;
		size_t thePos = theSize;
		for (size_t n = 0; n < theSize; ++n)
		{
			const size_t i = theStart + n < theSize ? theStart + n : theStart + n - theSize;
			if (theEntries[i] == inData)
			{
				thePos = i;
				break;
			}
		}
		qvAssert(thePos != theSize);
		if (thePos == theSize)
			return;
		theEntries.erase(theEntries.begin() + static_cast<std::ptrdiff_t>(thePos));
		itsUnlistType = inType;
		itsUnlistHint = thePos;
		if (theEntries.empty())
			eraseList(theList);
	}
	// A place for one entry, not yet constructed.
	Data* takeSlot()
	{
		if (!itsFree.empty())
		{
			Data* const theSlot = itsFree.back();
			itsFree.pop_back();
			return theSlot;
		}
		if (itsBlocks.empty() || itsBlockUsed == itsBlockSize)
		{
			itsBlockSize = itsBlocks.empty() ? kFirstBlock : std::min(itsBlockSize * 2, kLargestBlock);
			itsBlocks.push_back(Block{std::unique_ptr<std::byte[]>(new std::byte[itsBlockSize * sizeof(Data)]),
			                          itsBlockSize});
			itsBlockUsed = 0;
		}
		return reinterpret_cast<Data*>(itsBlocks.back().itsMemory.get()) + itsBlockUsed++;
	}
	// The entry's texts go at once; its place waits for the next entry.
	void releaseSlot(Data* inData)
	{
		inData->~Data();
		itsFree.push_back(inData);
		--itsSize;
	}
	// Every entry still filed is destroyed, block by block in the order the places were taken (the
	// lists by type are not walked: their entries lie all over the blocks); the places on the free
	// list hold none. The blocks go with the store.
	void destroyAll()
	{
		const std::less<const Data*> theOrder;
		std::sort(itsFree.begin(), itsFree.end(), theOrder);
		for (size_t b = 0; b < itsBlocks.size(); ++b)
		{
			Data* const theFirst = reinterpret_cast<Data*>(itsBlocks[b].itsMemory.get());
			const size_t theUsed = b + 1 == itsBlocks.size() ? itsBlockUsed : itsBlocks[b].itsSize;
			if (itsFree.empty())
			{
				for (size_t i = 0; i < theUsed; ++i)
					theFirst[i].~Data();
				continue;
			}
			for (size_t i = 0; i < theUsed; ++i)
				if (!std::binary_search(itsFree.begin(), itsFree.end(), theFirst + i, theOrder))
					theFirst[i].~Data();
		}
	}

	struct Block
	{
		// Raw memory: an entry is constructed when it is filed.
		std::unique_ptr<std::byte[]> itsMemory;
		size_t itsSize;
	};

	// Made by lists(), also from a constant store.
	mutable typeLists itsLists;
	mutable bool itsListed = false;
	// The list the last entry was filed in: files of one type follow each other.
	mutable std::vector<Data*>* itsLastList = nullptr;
	mutable qvResRecType itsLastType = kUnknownRecord;
	// Where the last entry was taken out of its type's list: only a place to look first.
	qvResRecType itsUnlistType = kUnknownRecord;
	size_t itsUnlistHint = 0;
	std::vector<Block> itsBlocks;
	size_t itsBlockUsed = 0;
	size_t itsBlockSize = 0;
	std::vector<Data*> itsFree;
	size_t itsSize = 0;
};
