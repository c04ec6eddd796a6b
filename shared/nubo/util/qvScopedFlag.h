// Sets a flag while it lives and gives it back its earlier value when it ends, also when an
// exception passes.
#pragma once

class qvScopedFlag
{
public:
	explicit qvScopedFlag(bool& ioFlag) : itsFlag(ioFlag), itsBefore(ioFlag) { itsFlag = true; }
	~qvScopedFlag() { itsFlag = itsBefore; }
	qvScopedFlag(const qvScopedFlag&) = delete;
	qvScopedFlag& operator=(const qvScopedFlag&) = delete;

private:
	bool& itsFlag;
	const bool itsBefore;
};
