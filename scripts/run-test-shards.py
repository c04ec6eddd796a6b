#!/usr/bin/env python3
"""Runs the tests CTest would run, each GoogleTest program in a few processes instead of one a test.

    scripts/run-test-shards.py [--jobs N] [--timeout S] [--tests-per-shard K] [--times FILE]
                               [--record FILE] [--cpu-report FILE] BUILD-DIR [CTEST-ARGS...]

The tests are the ones `ctest -N CTEST-ARGS` selects in BUILD-DIR (-L, -R, -E ... as for ctest), so a
selection means what it means to CTest. Those that CTest's GoogleTest discovery registered are run by
program: a program with n of them runs as ceil(n / K) processes (K: --tests-per-shard, default 20),
the tests dealt out in turn as GoogleTest's own sharding deals them, each process given its tests'
names in --gtest_filter; the longest processes start first. Any other test (scripts, fuzz replays) is
run by CTest itself, as before. N processes run at a time.

With --times, a file of the seconds each test took in an earlier run (as --record writes it), a
process is planned by those times instead of by its count of tests: a test the file does not name
counts as its program's mean, and a process's start and exit as what they cost its program before.
A program whose tests add up to more than half of what each of the N runs at a time will take gets
more processes than ceil(n / K), so that no one process holds up the end of the run; its tests are
dealt out longest first, each to the process with the least so far (with equal times that is the
dealing in turn above). --record FILE writes the times of this run, with those of the earlier file
for the tests that did not run now, for the next run to read.

Each process is bounded by the time limit of one test (S, or the tests' own TIMEOUT if larger); one
that runs out is killed with its process group. A test that fails is named and its output printed.
A process that ends before its tests are all through (a crash, a sanitizer report with
halt_on_error, the time limit) fails the test that was running, and its remaining tests run again
in a process of their own. A process that fails after all its tests passed (LeakSanitizer at exit, a
report from a destructor) has its tests run again one a process, as CTest runs them, to name the one
that fails. A sanitizer report anywhere in a process's output fails the test during which it
appeared. The number of tests selected and the number run are printed; they must match. The exit
status is non-zero when anything failed.

Each process's line shows its CPU time (user and system, with the child processes it waited for:
the qvcmd, qvstandin and qvupdaterd a test starts), and the end of the run their sum. --cpu-report
FILE writes, for each program, the CPU and wall seconds of its processes and their largest resident
size, the costliest first.
"""
import argparse
import json
import math
import os
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

EVENT = re.compile(r"\[ +(RUN|OK|FAILED|SKIPPED) +\] ([^\s,]+)")
ELAPSED = re.compile(r"\[ +(?:OK|FAILED|SKIPPED) +\] ([^\s,]+) \((\d+) ms\)")
RAN = re.compile(r"^\[==========\] (\d+) tests? from \d+ test suites? ran")
REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|WARNING: ThreadSanitizer|ThreadSanitizer: reported|"
                    r"^\S+:\d+(:\d+)?: runtime error: ")
GTEST_PROPERTIES = {"LABELS", "TIMEOUT", "WORKING_DIRECTORY", "SKIP_REGULAR_EXPRESSION"}
# The most output printed for one failed test: the first and the last half of it.
MAX_PRINTED = 200_000
# In a file of times, the name that stands for a process's start and exit.
START_AND_EXIT = "-"
# A program is split further when its tests add up to more than this share of the time each of the
# processes that run at once is expected to take.
MOST_OF_ONE_RUNNER = 0.5


class Program:
    def __init__(self, exe, cwd):
        self.exe, self.cwd = exe, cwd
        self.name = os.path.basename(exe)
        self.tests = []        # GoogleTest names, in the order of discovery
        self.timeout = 0
        self.times = {}        # test -> seconds it took before (--times); START_AND_EXIT: a process's own
        self.mean = 1.0        # seconds of a test the times do not name

    def cost(self, tests):
        """The seconds these tests are expected to take together."""
        return sum(self.times.get(t, self.mean) for t in tests)

    def expected(self, tests):
        """The seconds a process of these tests is expected to take, with its start and exit."""
        return self.times.get(START_AND_EXIT, 0.0) + self.cost(tests)

    def shards(self, count):
        """The tests dealt out into count processes: the longest first, each to the process with the
        least so far (the first of those on a tie), each process's tests in the order of discovery."""
        order = sorted(range(len(self.tests)), key=lambda i: -self.times.get(self.tests[i], self.mean))
        loads = [0.0] * count
        chosen = [[] for _ in range(count)]
        for i in order:
            k = min(range(count), key=lambda j: (loads[j], j))
            loads[k] += self.times.get(self.tests[i], self.mean)
            chosen[k].append(i)
        return [[self.tests[i] for i in sorted(c)] for c in chosen]


class Job:
    """One process: some tests of one program. kind is "shard", "rest" (what a process that ended
    early had not started) or "alone" (one test by itself, to name the one that fails at exit)."""

    def __init__(self, program, tests, kind, label):
        self.program, self.tests, self.kind, self.label = program, tests, kind, label
        self.expected = program.expected(tests)


class Runner:
    def __init__(self, args, programs):
        self.args = args
        self.programs = programs
        self.log_dir = tempfile.mkdtemp(prefix="test-shards.")
        self.lock = threading.Condition()
        self.queue = []
        self.active = 0
        self.finished = 0
        self.processes = 0
        self.outcome = {}      # (program name, test) -> "passed" | "skipped" | "failed"
        self.failures = []     # (test or program label, reason)
        self.exit_suspects = []  # processes that failed at exit: (program, label, why, tests)
        self.serial = 0
        self.took = {}         # (program name, test) -> seconds, as GoogleTest reports them
        self.own = {}          # program name -> [seconds of its processes beyond their tests' own]
        self.cpu = [0.0, 0.0]  # user and system seconds of the processes and the children they waited for
        self.cpu_of = {}       # program name -> [user, system, wall seconds of its processes, largest KiB]

    def add(self, job):
        with self.lock:
            self.queue.append(job)
            # the longest first, so that the longest programs do not end the run alone
            self.queue.sort(key=lambda j: j.expected)
            self.lock.notify_all()

    def worker(self):
        while True:
            with self.lock:
                while not self.queue and self.active:
                    self.lock.wait()
                if not self.queue:
                    self.lock.notify_all()
                    return
                job = self.queue.pop()
                self.active += 1
                self.serial += 1
                serial = self.serial
            try:
                self.run(job, serial)
            finally:
                with self.lock:
                    self.active -= 1
                    self.lock.notify_all()

    def run(self, job, serial):
        program = job.program
        log_path = os.path.join(self.log_dir, "%s.%d.log" % (program.name, serial))
        limit = max(self.args.timeout, program.timeout)
        command = [program.exe, "--gtest_filter=" + ":".join(job.tests)]
        start = time.monotonic()
        with open(log_path, "wb") as log:
            process = subprocess.Popen(command, cwd=program.cwd, stdin=subprocess.DEVNULL, stdout=log,
                                       stderr=subprocess.STDOUT, start_new_session=True)
            status, timed_out, cpu = wait_bounded(process, limit)
        seconds = time.monotonic() - start
        with open(log_path, "rb") as log:
            lines = log.read().decode("utf-8", "replace").splitlines()
        os.unlink(log_path)
        self.judge(job, lines, status, timed_out, limit, seconds, cpu)

    def judge(self, job, lines, status, timed_out, limit, seconds, cpu):
        program = job.program
        wanted = set(job.tests)
        result = {}            # test -> "OK" | "FAILED" | "SKIPPED"
        begin = {}             # test -> index of its RUN line
        end = {}               # test -> index of its result line
        reported = set()       # tests during which a sanitizer report appeared
        current = None
        ran = None
        late_report = False    # a report after the last test (at exit)
        for i, line in enumerate(lines):
            m = RAN.match(line)
            if m:
                ran = int(m.group(1))
                current = None
                continue
            if ran is None:
                for m in EVENT.finditer(line):
                    kind, test = m.group(1).strip(), m.group(2)
                    if test not in wanted:
                        continue
                    if kind == "RUN":
                        begin.setdefault(test, i)
                        current = test
                    elif test not in result:
                        result[test] = kind
                        end[test] = i
                        if current == test:
                            current = None
            if REPORT.search(line):
                if current is not None:
                    reported.add(current)
                else:
                    late_report = True

        took = {}
        for line in lines:
            m = ELAPSED.search(line)
            if m and m.group(1) in wanted:
                took.setdefault(m.group(1), int(m.group(2)) / 1000.0)

        ended = timed_out or status != 0
        failed = [t for t in job.tests if result.get(t) == "FAILED" or t in reported]
        running = [t for t in job.tests if t in begin and t not in result and t not in reported]
        not_started = [t for t in job.tests if t not in begin]
        passed = [t for t in job.tests if result.get(t) == "OK" and t not in reported]
        skipped = [t for t in job.tests if result.get(t) == "SKIPPED" and t not in reported]
        # Failed at exit: the process's own status or a late report fails it while no test of its
        # own explains that.
        at_exit = (ended or late_report) and not failed and not running and not not_started
        out = []
        with self.lock:
            self.processes += 1
            self.cpu[0] += cpu[0]
            self.cpu[1] += cpu[1]
            mine = self.cpu_of.setdefault(program.name, [0.0, 0.0, 0.0, 0])
            mine[0] += cpu[0]
            mine[1] += cpu[1]
            mine[2] += seconds
            mine[3] = max(mine[3], cpu[2])
            for t, spent in took.items():
                self.took[(program.name, t)] = spent
            if not ended and len(took) == len(job.tests):
                self.own.setdefault(program.name, []).append(max(0.0, seconds - sum(took.values())))
            for t in passed:
                self.outcome[(program.name, t)] = "passed"
            for t in skipped:
                self.outcome[(program.name, t)] = "skipped"
            for t in failed:
                self.outcome[(program.name, t)] = "failed"
                why = "a sanitizer report" if t in reported else "failed"
                self.failures.append((t, "%s: %s" % (program.name, why)))
                out.append("---- %s %s; its output:" % (t, why))
                out.append(excerpt(lines, begin.get(t, 0), len(lines) if t in reported else end.get(t, len(lines) - 1) + 1))
            for t in running:
                self.outcome[(program.name, t)] = "failed"
                if timed_out:
                    why = "still running when the process was killed at its limit of %d s" % limit
                else:
                    why = "running when the process ended (%s)" % describe(status)
                self.failures.append((t, "%s: %s" % (program.name, why)))
                out.append("---- %s %s; its output:" % (t, why))
                out.append(excerpt(lines, begin[t], len(lines)))
            if job.kind == "alone" and at_exit:
                t = job.tests[0]
                self.outcome[(program.name, t)] = "failed"
                why = describe(status) if ended else "a sanitizer report after its last test"
                self.failures.append((t, "%s: at its process's exit, %s" % (program.name, why)))
                out.append("---- %s fails at its process's exit (%s); the end of its output:" % (t, why))
                out.append(excerpt(lines, first_after(end), len(lines)))
            elif at_exit:
                why = describe(status) if ended else "a sanitizer report"
                out.append("---- %s %s failed at its exit (%s) after all its tests passed; the end of its output:"
                           % (program.name, job.label, why))
                out.append(excerpt(lines, first_after(end), len(lines)))
                out.append("---- its %d tests run again one a process, to name the one that fails" % len(job.tests))
                self.exit_suspects.append((program.name, job.label, why, list(job.tests)))
            elif not_started and not running and not failed:
                # The process ended between two tests without reaching the rest: the last test that
                # ran (or, for the first, the program's start) ended it.
                last = max(begin, key=begin.get) if begin else None
                why = "the process ended (%s) after this test, before %d of its tests ran" % (
                    "killed at its limit of %d s" % limit if timed_out else describe(status), len(not_started))
                self.failures.append((last or job.label, "%s: %s" % (program.name, why)))
                if last:
                    self.outcome[(program.name, last)] = "failed"
                out.append("---- %s %s: %s; the end of its output:" % (program.name, job.label, why))
                out.append(excerpt(lines, first_after(end), len(lines)))
            elif ran is not None and ran != len(job.tests) and not not_started:
                self.failures.append((job.label, "%s: GoogleTest ran %d tests of the %d asked for"
                                      % (program.name, ran, len(job.tests))))
            state = "ok"
            if failed or running or (job.kind == "alone" and at_exit):
                state = "FAILED"
            elif at_exit:
                state = "FAILED at exit"
            elif not_started:
                state = "ended early"
            self.finished += 1
            print("[%4d] %-32s %-10s %3d tests: %3d passed%s%s  %6.1f s (CPU %6.1f s)  %s" % (
                self.finished, program.name, job.label, len(job.tests), len(passed),
                ", %d skipped" % len(skipped) if skipped else "",
                ", %d failed" % (len(failed) + len(running)) if failed or running else "",
                seconds, cpu[0] + cpu[1], state), flush=True)
            if out:
                print("\n".join(out), flush=True)

        if not_started:
            # What the process had not reached runs in a process of its own.
            self.add(Job(program, not_started, "rest", job.label + "+"))
        elif at_exit and job.kind != "alone":
            for t in job.tests:
                self.add(Job(program, [t], "alone", job.label + "~"))


def wait_bounded(process, limit):
    """Waits for the process for at most limit seconds, then kills its process group. (status as
    Popen's returncode, whether it was killed, (user seconds, system seconds, largest resident KiB)
    of the process and of the children it waited for)."""
    lock = threading.Lock()
    state = {"reaped": False, "killed": False}

    def kill():
        with lock:
            if state["reaped"]:
                return
            state["killed"] = True
            try:
                os.killpg(process.pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    timer = threading.Timer(limit, kill)
    timer.daemon = True
    timer.start()
    while True:
        try:
            _, raw, usage = os.wait4(process.pid, 0)
            break
        except InterruptedError:
            continue
    with lock:
        state["reaped"] = True
    timer.cancel()
    process.returncode = os.waitstatus_to_exitcode(raw)
    return process.returncode, state["killed"], (usage.ru_utime, usage.ru_stime, usage.ru_maxrss)


def read_times(path):
    """{(program name, test): seconds} from a file of lines "seconds program test"; none when the file
    is missing."""
    times = {}
    try:
        with open(path) as f:
            for line in f:
                fields = line.split()
                if len(fields) == 3:
                    try:
                        times[(fields[1], fields[2])] = float(fields[0])
                    except ValueError:
                        pass
    except FileNotFoundError:
        pass
    return times


def plan_by_times(programs, earlier):
    """Gives each program the times of its tests, and a mean for the tests without one."""
    everything = [v for (p, t), v in earlier.items() if t != START_AND_EXIT]
    overall = sum(everything) / len(everything) if everything else 1.0
    for program in programs:
        program.times = {t: v for (p, t), v in earlier.items() if p == program.name}
        known = [program.times[t] for t in program.tests if t in program.times]
        program.mean = sum(known) / len(known) if known else overall


def write_times(path, earlier, runner):
    """The times of this run, and the earlier ones of the tests that did not run now."""
    times = dict(earlier)
    times.update(runner.took)
    for p, spent in runner.own.items():
        times[(p, START_AND_EXIT)] = sum(spent) / len(spent)
    directory = os.path.dirname(os.path.abspath(path))
    with tempfile.NamedTemporaryFile("w", dir=directory, delete=False) as f:
        for (p, t), v in sorted(times.items()):
            f.write("%.3f %s %s\n" % (v, p, t))
    os.chmod(f.name, 0o644)
    os.replace(f.name, path)


def first_after(end):
    return max(end.values()) + 1 if end else 0


def describe(status):
    if status < 0:
        try:
            return "killed by %s" % signal.Signals(-status).name
        except ValueError:
            return "killed by signal %d" % -status
    return "exit status %d" % status


def excerpt(lines, first, last):
    text = "\n".join(lines[first:last])
    if len(text) > MAX_PRINTED:
        half = MAX_PRINTED // 2
        text = text[:half] + "\n[... %d characters left out ...]\n" % (len(text) - MAX_PRINTED) + text[-half:]
    return text


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--timeout", type=float, default=900)
    parser.add_argument("--tests-per-shard", type=int, default=20)
    parser.add_argument("--times", help="seconds of each test in an earlier run, to plan the processes by")
    parser.add_argument("--record", help="where to write the seconds of each test of this run")
    parser.add_argument("--cpu-report", help="where to write the CPU and wall seconds of each program's processes")
    parser.add_argument("build")
    parser.add_argument("ctest_args", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)

    listing = subprocess.run(["ctest", "--test-dir", args.build, "--show-only=json-v1"] + args.ctest_args,
                             check=True, stdout=subprocess.PIPE).stdout
    programs = {}
    others = []
    disabled = 0
    for test in json.loads(listing).get("tests", []):
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        if properties.get("DISABLED"):
            disabled += 1
            continue
        command = test.get("command", [])
        if (len(command) == 3 and command[1].startswith("--gtest_filter=")
                and command[2] == "--gtest_also_run_disabled_tests"
                and set(properties) <= GTEST_PROPERTIES):
            cwd = properties.get("WORKING_DIRECTORY", args.build)
            program = programs.setdefault((command[0], cwd), Program(command[0], cwd))
            program.tests.append(command[1][len("--gtest_filter="):])
            program.timeout = max(program.timeout, float(properties.get("TIMEOUT", 0)))
        else:
            others.append(test["name"])

    status = 0
    others_failed = 0
    if others:
        # Scripts and replays, as CTest runs them.
        names = "|".join(re.escape(n) for n in others)
        print("== %d tests that are not GoogleTest programs' tests, run by CTest" % len(others), flush=True)
        ctest = subprocess.Popen(["ctest", "--test-dir", args.build, "--output-on-failure",
                                  "--parallel", str(args.jobs), "--timeout", str(int(args.timeout)),
                                  "-R", "^(%s)$" % names], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        others_failed = len(others)
        for raw in ctest.stdout:
            line = raw.decode("utf-8", "replace")
            sys.stdout.write(line)
            m = re.search(r"tests passed, (\d+) tests? failed out of (\d+)", line)
            if m and int(m.group(2)) == len(others):
                others_failed = int(m.group(1))
        sys.stdout.flush()
        status = ctest.wait()
        if status and not others_failed:
            others_failed = len(others)

    earlier = read_times(args.times) if args.times else {}
    plan_by_times(programs.values(), earlier)
    # What each of the processes that run at once is expected to take, when the times are known.
    share = sum(p.cost(p.tests) + p.expected([]) * math.ceil(len(p.tests) / args.tests_per_shard)
                for p in programs.values()) / max(1, args.jobs)
    runner = Runner(args, programs)
    selected = 0
    for program in sorted(programs.values(), key=lambda p: p.name):
        n = len(program.tests)
        selected += n
        shards = math.ceil(n / args.tests_per_shard)
        if earlier and share > 0:
            shards = min(n, max(shards, math.ceil(program.cost(program.tests) / (MOST_OF_ONE_RUNNER * share))))
        for k, tests in enumerate(program.shards(shards)):
            runner.add(Job(program, tests, "shard", "%d/%d" % (k + 1, shards)))
    shard_count = len(runner.queue)
    print("== %d tests of %d programs in %d processes, %d at a time" % (
        selected, len(programs), shard_count, args.jobs), flush=True)
    start = time.monotonic()
    threads = [threading.Thread(target=runner.worker) for _ in range(max(1, args.jobs))]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    os.rmdir(runner.log_dir)

    counts = {"passed": 0, "skipped": 0, "failed": 0}
    for outcome in runner.outcome.values():
        counts[outcome] += 1
    ran = sum(counts.values())
    print("== %d of %d tests of the programs ran (%d programs, %d processes, %.0f s): %d passed, %d skipped, "
          "%d failed" % (ran, selected, len(programs), runner.processes, time.monotonic() - start,
                         counts["passed"], counts["skipped"], counts["failed"]), flush=True)
    print("== CPU of the processes and their children: %.0f s user, %.0f s system" % tuple(runner.cpu),
          flush=True)
    if args.cpu_report:
        with open(args.cpu_report, "w") as f:
            f.write("# CPU s, user s, wall s of the processes, largest resident MiB, program\n")
            for name, (user, system, wall, rss) in sorted(runner.cpu_of.items(), key=lambda i: -(i[1][0] + i[1][1])):
                f.write("%8.1f %8.1f %8.1f %6d %s\n" % (user + system, user, wall, rss // 1024, name))
    print("== %d tests in all: %d of the programs and %d others (CTest: %d failed)%s" % (
        ran + len(others), ran, len(others), others_failed,
        "; %d disabled, not run" % disabled if disabled else ""), flush=True)
    for program, label, why, tests in runner.exit_suspects:
        if all(runner.outcome.get((program, t)) != "failed" for t in tests):
            runner.failures.append(("%s %s" % (program, label), "failed at its exit (%s) only with its tests "
                                    "together: %s" % (why, ":".join(tests))))
    if ran != selected:
        runner.failures.append(("", "%d tests selected, %d ran" % (selected, ran)))
    if args.record:
        write_times(args.record, earlier, runner)
    if runner.failures:
        print("== failed:")
        for what, why in runner.failures:
            print("   %s  (%s)" % (what, why))
        status = 1
    elif status:
        print("== failed: see CTest's list above")
    return 1 if status else 0


if __name__ == "__main__":
    sys.exit(main())
