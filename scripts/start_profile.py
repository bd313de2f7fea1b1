#!/usr/bin/env python3
"""A profile of the program's start, up to its first request line, for scripts/perf_shares.py.

Starts the program offscreen under `perf record` (call graphs, perf's clock CLOCK_MONOTONIC) with
a program folder of its own that lists rectifier 1 on COM1, where COM1 is a raw pseudo-terminal
this script holds. When the first line (up to its CR) arrives, the program gets SIGTERM; the
script prints the moment the line came on perf's clock, for perf_shares.py's --until. Each run
appends its profile file's name and that moment to the list on standard output.

    scripts/start_profile.py PROGRAM PREFIX [RUNS [FREQUENCY [flat]]]
    scripts/start_profile.py build/rel/app/kestrum /tmp/start 5
    # prints lines "FILE UNTIL"; for each:
    perf script -i FILE --no-inline -F pid,tid,time,ip,sym,dso \\
        | scripts/perf_shares.py --main-thread --until UNTIL --top 60
"""
import os
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import tty


def one_start(program, output, frequency, call_graph):
    home = tempfile.mkdtemp(prefix="kestrum-start-")
    try:
        with open(os.path.join(home, "rectifiers.cfg"), "wb") as f:
            f.write(b"[Rectifier]\r\nNumber=1\r\nNote=Profile\r\nPCPort=COM1\r\n")
        master, slave = os.openpty()
        tty.setraw(slave)
        os.makedirs(os.path.join(home, "ports"))
        os.symlink(os.ttyname(slave), os.path.join(home, "ports", "COM1"))
        environment = dict(os.environ, QT_QPA_PLATFORM="offscreen", KESTRUM_HOME=home)
        graph = ["--call-graph", "dwarf,32768"] if call_graph else []
        perf = subprocess.Popen(
            ["perf", "record", "-q", "-k", "CLOCK_MONOTONIC", "-F", str(frequency)] + graph +
            ["-o", output, "--", program],
            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        arrived = None
        received = b""
        deadline = time.monotonic() + 30
        while arrived is None and time.monotonic() < deadline:
            ready, _, _ = select.select([master], [], [], 0.5)
            if ready:
                received += os.read(master, 4096)
                if b"\r" in received:
                    arrived = time.clock_gettime(time.CLOCK_MONOTONIC)
        # The program is perf's child: end it, and perf ends with it.
        children = open(f"/proc/{perf.pid}/task/{perf.pid}/children").read().split()
        for child in children:
            os.kill(int(child), signal.SIGTERM)
        perf.wait(timeout=60)
        os.close(master)
        os.close(slave)
        return arrived, received
    finally:
        shutil.rmtree(home, ignore_errors=True)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    program, prefix = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) > 3 else 1
    frequency = int(sys.argv[4]) if len(sys.argv) > 4 else 9999
    # "flat": no call graphs, the lightest profile (shares by library: --sort dso).
    call_graph = not (len(sys.argv) > 5 and sys.argv[5] == "flat")
    for run in range(runs):
        output = f"{prefix}{run}.data"
        arrived, received = one_start(program, output, frequency, call_graph)
        if arrived is None:
            sys.exit("no request line came from the program")
        line = received.split(b"\r")[0].decode("latin-1")
        print(f"{output} {arrived:.6f} {line!r}")


if __name__ == "__main__":
    main()
