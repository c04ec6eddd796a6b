// The identifier that names a DHCP client: a MAC address, a DUID (with an optional IAID), a client
// id, a circuit id, a flex id or a generic text.
#pragma once

#include <string>
#include <utility>

#include "qvTypes.h"

class qvNetWriter;
class qvNetReader;

namespace qv
{
class ClientIdentifier
{
public:
	enum Type
	{
		Generic = 0,
		DUID = 1,
		ClientID = 61,
		MAC = 80,
		CircuitID = 82,
		FlexID = 100
	};

	// An empty identifier of the type, not normalised.
	explicit ClientIdentifier(Type inType = MAC) : itsType(inType) {}
	// Normalises the text for the type; a DUID text of several words ends with its IAID. Throws
	// qv::ex::InvalidReservationIdentifier for an empty or over-long DUID, a bad IAID and, when
	// strict, a text that is no MAC address.
	ClientIdentifier(const std::string& inText, Type inType, bool inStrict);
	// A DUID with its IAID.
	ClientIdentifier(const std::string& inDUID, un32 inIAID);
	// The type and text as received in the older wire form: not normalised, no IAID.
	static ClientIdentifier asReceived(const std::string& inText, Type inType);

	Type getType() const { return itsType; }
	un16 getClientIdentiferTypeAsShort() const { return static_cast<un16>(itsType); }
	un32 getIAID() const { return itsIAID; }
	bool hasIAID() const { return itsHasIAID; }
	// The value; a DUID with an IAID as the DUID, a TAB and the IAID.
	std::string getValue() const;
	// The value in its canonical display form (MAC pairs, client ids without separators).
	std::string getFormattedClientIdentifier() const;
	// The type's text and the value.
	std::pair<std::string, std::string> getKeyValue() const;

	bool contains(const std::string& inText) const;
	bool startsWith(const std::string& inText) const;
	bool endsWith(const std::string& inText) const;

	bool operator<(const ClientIdentifier& inOther) const;
	bool operator>(const ClientIdentifier& inOther) const { return inOther < *this; }
	bool operator==(const ClientIdentifier& inOther) const;
	bool operator!=(const ClientIdentifier& inOther) const;
	// The text taken as an identifier of this one's type, both sides strictly normalised.
	bool operator==(const std::string& inText) const;

	static const char* getClientIdentifierTypeAsString(Type inType);
	static const char* getClientIdentifierTypeAsStringForExceptions(Type inType);
	static Type getClientIdentiferTypeFromString(const std::string& inText);
	static Type getClientIdentiferType(un16 inType);

private:
	static std::string normalise(const std::string& inText, Type inType, bool inStrict);

	std::string itsValue;
	un32 itsIAID = 0;
	bool itsHasIAID = false;
	Type itsType;
};
}

// u8 type, then the value text; read back leniently.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qv::ClientIdentifier& inIdentifier);
qvNetReader& operator>>(qvNetReader& ioReader, qv::ClientIdentifier& outIdentifier);

// The older wire form: the same bytes, but the received type and text are kept as they are (no
// normalisation, a DUID text keeps its words and gets no IAID).
qvNetWriter& writeOlderForm(qvNetWriter& ioWriter, const qv::ClientIdentifier& inIdentifier);
qvNetReader& readOlderForm(qvNetReader& ioReader, qv::ClientIdentifier& outIdentifier);
