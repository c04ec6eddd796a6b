// The two-ended queue that carries a worker thread's data to its controller: each side reads its own
// queue and sends into the other side's. The threaded form guards both queues with one mutex and
// keeps an event per endpoint raised exactly while data waits for it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "qvTypes.h"
#include "threads/qvMemMutex.h"

class qvEvent;
class qvMessage;
class qvPipeEndpoint;

class qvPipe
{
public:
	enum pipeControlMessage : un32
	{
		control_terminator = 1,
		control_threadFinished = 2
	};

	enum pipeDataKind : un32
	{
		kind_control = 1,
		kind_error = 2,
		kind_status = 3,
		kind_int32 = 4,
		kind_string = 5,  // a NUL-terminated character array, owned by the item
		kind_message = 6, // a qvMessage, owned by the item
		kind_struct = 7,  // a caller's structure, owned by the item and freed by its deleter
		kind_pointer = 8  // not owned
	};

	// Frees the structure of a kind_struct item by its real type.
	typedef void (*payloadDeleter)(void* inPayload);

	// One queued item, copied by value into and out of the queues.
	struct pipeData
	{
		un32 itsUserValue1 = 0;
		un32 itsUserValue2 = 0;
		un32 itsKind = 0;
		un64 itsValue = 0;
		payloadDeleter itsDeleter = nullptr;

		int32 getInt32() const { return static_cast<int32>(static_cast<un32>(itsValue)); }
		un32 getUn32() const { return static_cast<un32>(itsValue); }
		void* getPointer() const { return reinterpret_cast<void*>(static_cast<std::uintptr_t>(itsValue)); }
		void setPointer(const void* inPointer)
		{
			itsValue = static_cast<un64>(reinterpret_cast<std::uintptr_t>(inPointer));
		}
		bool ownsPayload() const { return itsKind >= kind_string && itsKind <= kind_struct; }

		// The payload of kinds 5 to 7, read without taking it.
		const char* getString() const { return itsKind == kind_string ? static_cast<const char*>(getPointer()) : nullptr; }
		const qvMessage* getMessage() const
		{
			return itsKind == kind_message ? static_cast<const qvMessage*>(getPointer()) : nullptr;
		}
		// A receiver that keeps an owned payload takes it and frees it itself later (kind 5 with
		// delete[], kind 6 with delete, kind 7 with freePayload); a payload not taken is freed by
		// the framework once the receiver has seen the item.
		void* takePayload() const
		{
			itsTaken = true;
			return getPointer();
		}
		bool isTaken() const { return itsTaken; }

		mutable bool itsTaken = false;
	};

	// Frees the owned payload of an item by its kind (nothing for kinds without one).
	static void freePayload(const pipeData& inItem);

	qvPipe();
	qvPipe(const qvPipe&) = delete;
	qvPipe& operator=(const qvPipe&) = delete;
	// Empties both queues, freeing their owned payloads, and deletes the endpoints.
	virtual ~qvPipe();

	// Appends to the other side's queue; dropped when that side has no endpoint any more.
	virtual void stuffData(unsigned char inSide, const pipeData& inItem);
	// Takes the front item of the side's own queue; false when empty or the side has no endpoint.
	virtual bool getData(unsigned char inSide, pipeData& outItem);
	virtual bool hasData(unsigned char inSide);
	virtual unsigned countData(unsigned char inSide);

	qvPipeEndpoint* getEndpoint(unsigned char inSide) const { return inSide < 2 ? itsEndpoints[inSide].endpointRef : nullptr; }

protected:
	struct side
	{
		qvPipeEndpoint* endpointRef = nullptr;
		std::deque<pipeData> itsQueue;
	};
	void appendTo(unsigned char inReceiver, const pipeData& inItem);
	bool takeFrom(unsigned char inSide, pipeData& outItem);

	side itsEndpoints[2];
};

// The pipe of a thread and its controller: every queue operation under one recursive mutex; the
// receiving endpoint's event is raised after an append and lowered by the read that empties its queue.
class qvThreadedPipe : public qvPipe
{
public:
	qvThreadedPipe();
	~qvThreadedPipe() override;

	void stuffData(unsigned char inSide, const pipeData& inItem) override;
	bool getData(unsigned char inSide, pipeData& outItem) override;
	bool hasData(unsigned char inSide) override;
	unsigned countData(unsigned char inSide) override;

private:
	qvMemMutex itsMutex;
};

// One end of a pipe: sends into the other side and reads its own queue.
class qvPipeEndpoint
{
public:
	qvPipeEndpoint(qvPipe* inPipe, unsigned char inSide) : itsPipe(inPipe), itsSide(inSide) {}
	qvPipeEndpoint(const qvPipeEndpoint&) = delete;
	qvPipeEndpoint& operator=(const qvPipeEndpoint&) = delete;
	// Deletes the endpoint's event.
	virtual ~qvPipeEndpoint();

	virtual bool getData(qvPipe::pipeData& outItem) { return itsPipe->getData(itsSide, outItem); }
	virtual bool hasData() { return itsPipe->hasData(itsSide); }
	virtual unsigned count() { return itsPipe->countData(itsSide); }
	virtual void stuffData(const qvPipe::pipeData& inItem) { itsPipe->stuffData(itsSide, inItem); }

	// The endpoint owns the event it is given.
	void setEvent(qvEvent* inEvent) { itsEvent = inEvent; }
	qvEvent* getEvent() const { return itsEvent; }
	unsigned char getSide() const { return itsSide; }

	void stuffControlMessage(qvPipe::pipeControlMessage inMessage);
	void stuffTerminator() { stuffControlMessage(qvPipe::control_terminator); }
	void stuffError(unsigned inCode, unsigned inUserValue1 = 0);
	void stuffStatus(int inStatus, unsigned inUserValue1 = 0);
	void stuffInt32(int inValue, unsigned inUserValue1 = 0, unsigned inUserValue2 = 0);
	// Hands over an array made with new[]; the receiver frees it.
	void stuffString(const char* inText, unsigned inUserValue1 = 0, unsigned inUserValue2 = 0);
	// Sends a copy of the text with its NUL.
	void stuffString(const std::string& inText, unsigned inUserValue1 = 0, unsigned inUserValue2 = 0);
	// Sends a copy of the message.
	void stuffMessage(const qvMessage& inMessage, unsigned inUserValue1 = 0, unsigned inUserValue2 = 0);
	// Hands over a structure made with new; it is freed by its own type.
	template <class T>
	void stuffStruct(T* inStruct, unsigned inUserValue1 = 0, unsigned inUserValue2 = 0)
	{
		stuffStruct(static_cast<void*>(inStruct), &deleteAs<T>, inUserValue1, inUserValue2);
	}
	void stuffStruct(void* inStruct, qvPipe::payloadDeleter inDeleter, unsigned inUserValue1, unsigned inUserValue2);
	// The pointer is not owned by the item.
	void stuffPtr(void* inPointer, unsigned inUserValue1 = 0, unsigned inUserValue2 = 0);

private:
	template <class T>
	static void deleteAs(void* inPayload)
	{
		delete static_cast<T*>(inPayload);
	}
	void send(un32 inKind, un64 inValue, unsigned inUserValue1, unsigned inUserValue2,
	          qvPipe::payloadDeleter inDeleter = nullptr);

	qvPipe* itsPipe;
	qvEvent* itsEvent = nullptr;
	unsigned char itsSide;
};
