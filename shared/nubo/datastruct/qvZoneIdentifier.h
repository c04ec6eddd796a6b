// The identity of one zone instance: its view, its name, its zone scope and a fourth text. The
// name is also kept qualified and lower-cased for comparisons; the scope is kept lower-cased, and an
// empty scope names the same instance as the zone's default scope (the scope named as the zone).
#pragma once

#include <string>

class qvNetWriter;
class qvNetReader;

class qvZoneIdentifier
{
public:
	// The placeholder name of an identifier that names no zone yet.
	static constexpr const char* kUninitializedName = "uninitialized.invalid.";

	qvZoneIdentifier();
	qvZoneIdentifier(const std::string& inView, const std::string& inZoneName, const std::string& inScope,
	                 const std::string& inFourth);

	const std::string& view() const { return itsView; }
	const std::string& zoneName() const { return itsZoneName; }
	const std::string& qualifiedName() const { return itsQualifiedName; }
	const std::string& scope() const { return itsScope; }
	const std::string& fourth() const { return itsFourth; }

	bool isDefaultZoneScope() const;
	// The scope is empty or, qualified, equals the zone name without regard to case.
	static bool isDefaultZoneScope(const std::string& inZoneName, const std::string& inScope);

	bool operator==(const qvZoneIdentifier& inOther) const;
	bool operator!=(const qvZoneIdentifier& inOther) const { return !(*this == inOther); }
	bool operator<(const qvZoneIdentifier& inOther) const;

	// The qualified name, then "[view]" and "[scope]" for those that are not empty.
	std::string asString() const;
	operator std::string() const { return asString(); }

private:
	std::string itsView;
	std::string itsZoneName;
	std::string itsQualifiedName;
	std::string itsScope;
	std::string itsFourth;
};

// Zone name, view, scope, fourth text; the reader derives the qualified name again.
qvNetWriter& operator<<(qvNetWriter& ioWriter, const qvZoneIdentifier& inIdentifier);
qvNetReader& operator>>(qvNetReader& ioReader, qvZoneIdentifier& outIdentifier);
