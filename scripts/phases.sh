# Sourced by the scripts: "phase NAME COMMAND..." runs COMMAND and prints its wall time as
# "== NAME: 123 s" on standard error; with QV_PHASE_LOG set the line is also appended to that file,
# from which .ci/run prints every phase at the end. The status is COMMAND's; a shell function given as
# COMMAND runs without errexit and must return its own failures.
phase()
{
	local name="$1" start=$SECONDS status=0
	shift
	"$@" || status=$?
	local line
	line="$(printf '== %-22s %5d s%s' "$name:" $((SECONDS - start)) "$([ $status -eq 0 ] || echo " (failed: $status)")")"
	echo "$line" >&2
	if [ -n "${QV_PHASE_LOG:-}" ]; then echo "$line" >>"$QV_PHASE_LOG"; fi
	return $status
}
