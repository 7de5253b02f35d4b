#!/usr/bin/env python3
"""Start-up and command-port figures of the real Hub, measured from outside as a script
sees it: time from launch to the first answer of "state" (demo catalog and a 500-product
catalog, both signed and served by the maker server) with when each start-up step ended
(the Hub marks them on standard error when VORN_HUB_STARTUP_TRACE=1), one "state" round
trip, and the Hub's peak memory once the demo catalog's pictures are loaded.

    bench/hub-startup.py [build folder, default build-release] [runs, default 7]

Build the folder first, for example:
    cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_HUB_DEV_KEY=ON
    cmake --build build-release
"""
import os, shutil, socket, statistics, subprocess, sys, tempfile, time

import benchkit

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build-release"))
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 7
hub_program = os.path.join(build, "VORN AUDIO Hub")
key = os.path.join(build, "dev-key", "catalog-signing-key.pem")
work = tempfile.mkdtemp(prefix="vorn-startup-bench-")
children = []


def free_port():
    s = socket.socket(); s.bind(("127.0.0.1", 0)); port = s.getsockname()[1]; s.close(); return port


def ask(port, line, timeout=30):
    with socket.create_connection(("127.0.0.1", port), timeout=timeout) as s:
        s.sendall((line + "\n").encode())
        reply = b""
        while chunk := s.recv(65536):
            reply += chunk
    return reply.decode()


def start(arguments, log, env=None):
    process = subprocess.Popen(arguments, stdout=open(log, "w"), stderr=subprocess.STDOUT, env=env)
    children.append(process)
    return process


def maker_server(site):
    log = os.path.join(work, "server-%d.log" % len(children))
    start([os.path.join(build, "bin", "vorn-maker-server"), "--root", site, "--key", key], log)
    for _ in range(200):
        text = open(log).read()
        if "listening on " in text:
            return text.split("listening on ")[1].split()[0]
        time.sleep(0.05)
    sys.exit("the maker server didn't start")


def display_environment():
    env = dict(os.environ)
    if env.get("DISPLAY"):
        return env
    number = next(n for n in range(90, 140) if not os.path.exists("/tmp/.X11-unix/X%d" % n))
    env["DISPLAY"] = ":%d" % number
    start(["Xvfb", env["DISPLAY"], "-screen", "0", "1920x1080x24", "-nolisten", "tcp"], os.path.join(work, "xvfb.log"))
    while not os.path.exists("/tmp/.X11-unix/X%d" % number):
        time.sleep(0.05)
    start(["openbox"], os.path.join(work, "openbox.log"), env)
    time.sleep(0.5)
    return env


def launch(catalog_url, env):
    """Starts a Hub that marks its start-up steps; gives the process, its port, the seconds to
    the first answer of "state" and the seconds from launch to each step it marked."""
    port = free_port()
    folder = tempfile.mkdtemp(dir=work)
    trace = os.path.join(folder, "startup.txt")
    traced = dict(env, VORN_HUB_STARTUP_TRACE="1")
    launched = time.time()
    started = time.perf_counter()
    # The maker server's own shop, so the status line keeps the catalog's words.
    base = catalog_url.rsplit("/hub/", 1)[0]
    process = subprocess.Popen([hub_program, "--test-folders", folder, "--port", str(port), "--catalog", catalog_url,
                                "--shop", base + "/shop-sim", "--ai", base + "/ai"],
                               stdout=subprocess.DEVNULL, stderr=open(trace, "w"), env=traced)
    while True:
        try:
            if "catalog:" in ask(port, "state", 5):
                seconds = time.perf_counter() - started
                break
        except OSError:
            time.sleep(0.005)
    steps = {}
    for line in open(trace):
        words = line.split(None, 2)
        if len(words) == 3 and words[0] == "startup":
            steps.setdefault(words[2].strip(), float(words[1]) / 1000 - launched)
    return process, port, seconds, steps


def stop(process, port):
    try:
        ask(port, "quit", 5)
        process.wait(10)
    except Exception:
        process.kill()


def peak_memory_kb(pid):
    for line in open("/proc/%d/status" % pid):
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0


try:
    benchkit.print_machine(work)
    env = display_environment()
    large_site = os.path.join(work, "large")
    subprocess.run([os.path.join(build, "bin", "vorn-demo-content"), "--products", "500", "--out",
                    os.path.join(large_site, "hub"), "--key", key], check=True, stdout=subprocess.DEVNULL)
    catalogs = {"demo catalog (24 products)": maker_server(os.path.join(build, "demo-site")) + "/hub/catalog.json",
                "500-product catalog": maker_server(large_site) + "/hub/catalog.json"}

    print("Hub start-up to the first answer of \"state\" (median of %d runs), and when each step ended:" % runs)
    for name, url in catalogs.items():
        times, steps = [], {}
        for _ in range(runs):
            process, port, seconds, marks = launch(url, env)
            times.append(seconds)
            for step, at in marks.items():
                steps.setdefault(step, []).append(at)
            stop(process, port)
        print("  %-28s %7.0f ms   (min %.0f, max %.0f)" % (name, statistics.median(times) * 1000, min(times) * 1000, max(times) * 1000))
        previous = 0.0
        for step, ats in sorted(steps.items(), key=lambda item: statistics.median(item[1])):
            at = statistics.median(ats)
            print("      %-34s at %6.1f ms  (+%5.1f)" % (step, at * 1000, (at - previous) * 1000))
            previous = at
        print("      %-34s at %6.1f ms  (+%5.1f)" % ("first answer of \"state\"", statistics.median(times) * 1000,
                                                      (statistics.median(times) - previous) * 1000))

    process, port, _, _ = launch(catalogs["demo catalog (24 products)"], env)
    round_trips = []
    for _ in range(200):
        started = time.perf_counter()
        ask(port, "state")
        round_trips.append(time.perf_counter() - started)
    print("\"state\" round trip (median of 200):  %.2f ms" % (statistics.median(round_trips) * 1000))

    ask(port, "wait status products 30", 40)
    for line in ["shot warm-up", "open Corvale One", "enlarge 1", "key escape", "key escape"]:
        ask(port, line)
    time.sleep(3)  # let every requested picture arrive and decode
    ask(port, "shot loaded")
    print("Peak memory with the demo catalog's pictures loaded: %.1f MB" % (peak_memory_kb(process.pid) / 1024))
    stop(process, port)
    benchkit.print_load_after()
finally:
    for child in reversed(children):
        child.terminate()
        try:
            child.wait(5)
        except Exception:
            child.kill()
    shutil.rmtree(work, ignore_errors=True)
