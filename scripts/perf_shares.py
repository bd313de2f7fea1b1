#!/usr/bin/env python3
"""Where the time of a benchmark's measured part goes, from a perf profile with call graphs.

Reads `perf script` output on standard input (record with --call-graph dwarf), keeps the samples
whose call stack holds a frame matching --inside (the benchmark's measured function, such as
MeasuredTick; every sample when not given), and prints, for every function, its inclusive share
of those samples (the function and what it calls) and its own share, largest first. --under
limits the output to the functions called below a frame matching that pattern, with shares still
of all kept samples; --callees lists what a frame matching that pattern calls directly, each
with its inclusive share. With `-F pid,tid,time,...`, --main-thread keeps the samples of each
process's main thread and --until those taken up to a time (perf's clock, seconds).

    perf record -F 1999 --call-graph dwarf,32768 -o station.data \\
        build/rel/bench/kestrum_bench --benchmark_filter=StationScale/across_lines:1
    perf script -i station.data --no-inline -F tid,ip,sym,dso \\
        | scripts/perf_shares.py --inside MeasuredTick --top 60
"""
import argparse
import collections
import re
import sys


HEADER = re.compile(r"^\s*(?:(\d+)/)?(\d+)\s*(?:([\d.]+):)?")


def samples(lines):
    """Yields (header, frames) of each sample, frames innermost first as 'symbol (object)', the
    header (pid, tid, time) with None for what perf script did not print."""
    frames = []
    header = (None, None, None)
    for line in lines:
        line = line.rstrip("\n")
        if not line.strip():
            if frames:
                yield header, frames
            frames = []
            continue
        if not line.startswith("\t"):
            # The sample's header line (its process, thread, time); the frames follow.
            if frames:
                yield header, frames
            frames = []
            m = HEADER.match(line)
            header = (m.group(1), m.group(2), float(m.group(3)) if m.group(3) else None)
            continue
        parts = line.strip().split(None, 1)
        if len(parts) < 2:
            continue
        text = parts[1]
        m = re.match(r"(.*?)(?:\+0x[0-9a-f]+)? \(([^()]*)\)$", text)
        if m:
            symbol, dso = m.group(1), m.group(2).rsplit("/", 1)[-1]
        else:
            symbol, dso = text, "?"
        frames.append(f"{symbol} ({dso})")
    if frames:
        yield header, frames


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--inside", help="keep samples below a frame matching this")
    parser.add_argument("--main-thread", action="store_true", help="only each process's main thread")
    parser.add_argument("--until", type=float, help="only samples taken up to this time")
    parser.add_argument("--under", help="list only functions below a frame matching this")
    parser.add_argument("--callees", help="list the direct callees of a frame matching this")
    parser.add_argument("--top", type=int, default=50)
    parser.add_argument("--width", type=int, default=110, help="longest function name shown")
    args = parser.parse_args()
    inside = re.compile(args.inside) if args.inside else None
    under = re.compile(args.under) if args.under else None

    kept = 0
    inclusive = collections.Counter()
    own = collections.Counter()
    callees = collections.Counter()
    callers = re.compile(args.callees) if args.callees else None
    for (pid, tid, time), frames in samples(sys.stdin):
        if args.main_thread and pid is not None and pid != tid:
            continue
        if args.until is not None and time is not None and time > args.until:
            continue
        if inside is None:
            at = len(frames) - 1
        else:
            at = next((i for i, f in enumerate(frames) if inside.search(f)), None)
        if at is None:
            continue
        kept += 1
        frames = frames[:at + 1]
        if under:
            below = next((i for i, f in enumerate(frames) if under.search(f)), None)
            if below is None:
                continue
            frames = frames[:below + 1]
        if callers:
            # The outermost frame that matches, and the one it called (itself when it was running).
            outer = next((i for i in range(len(frames) - 1, -1, -1) if callers.search(frames[i])),
                         None)
            if outer is not None:
                callees[frames[outer - 1] if outer > 0 else "(self) " + frames[0]] += 1
        own[frames[0]] += 1
        for frame in set(frames):
            inclusive[frame] += 1
    if kept == 0:
        sys.exit("no sample kept")
    print(f"{kept} samples" + (f" inside {args.inside}" if args.inside else ""))
    if callers:
        print(f"{'incl %':>7}  called directly by {args.callees}")
        for frame, count in callees.most_common(args.top):
            name = frame if len(frame) <= args.width else frame[:args.width - 3] + "..."
            print(f"{100 * count / kept:7.1f}  {name}")
        return
    print(f"{'incl %':>7} {'self %':>7}  function")
    for frame, count in inclusive.most_common(args.top):
        name = frame if len(frame) <= args.width else frame[:args.width - 3] + "..."
        print(f"{100 * count / kept:7.1f} {100 * own[frame] / kept:7.1f}  {name}")
    print()
    print("by own time:")
    for frame, count in own.most_common(args.top // 2):
        name = frame if len(frame) <= args.width else frame[:args.width - 3] + "..."
        print(f"{100 * count / kept:7.1f}  {name}")


if __name__ == "__main__":
    main()
