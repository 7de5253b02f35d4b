"""What the install benchmarks share: the maker server on a site of their own, and the
install driver, whose one line of JSON is each run's result."""
import argparse, json, os, subprocess, sys, time


def arguments(doc, runs):
    """The arguments every install benchmark takes: the build folder (build-release by
    default) and how many runs of each; a script adds its own before parsing."""
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=doc.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(root, "build-release"))
    parser.add_argument("--runs", type=int, default=runs)
    return parser


def programs(build):
    """The install driver, the maker server and the development signing key of a build
    folder; exits saying what to build when one is missing."""
    build = os.path.abspath(build)
    driver = os.path.join(build, "bin", "vorn-install-driver")
    server_program = os.path.join(build, "bin", "vorn-maker-server")
    key = os.path.join(build, "dev-key", "catalog-signing-key.pem")
    for needed in (driver, server_program, key):
        if not os.path.exists(needed):
            sys.exit("missing %s: build vorn-install-driver and vorn-maker-server with -DVORN_HUB_DEV_KEY=ON first" % needed)
    return driver, server_program, key


def start_server(server_program, key, site, log):
    """Starts the maker server on the site; returns the process and its base address."""
    server = subprocess.Popen([server_program, "--root", site, "--key", key],
                              stdout=open(log, "w"), stderr=subprocess.STDOUT)
    for _ in range(400):
        text = open(log).read()
        if "listening on " in text:
            return server, text.split("listening on ")[1].split()[0]
        if server.poll() is not None:
            break
        time.sleep(0.025)
    sys.exit("the maker server didn't start:\n" + open(log).read())


def control(base, name, body):
    """A control request to the maker server (a fault switch, a speed limit)."""
    import urllib.request
    request = urllib.request.Request(base + "/control/" + name, data=json.dumps(body).encode(),
                                     headers={"Content-Type": "application/json"})
    urllib.request.urlopen(request, timeout=60).read()


def run_driver(driver, command, *arguments):
    """Runs vorn-install-driver and returns its result; exits on an error."""
    finished = subprocess.run([driver, command, *arguments], capture_output=True, text=True)
    try:
        result = json.loads(finished.stdout)
    except ValueError:
        sys.exit("vorn-install-driver %s printed no result:\n%s%s" % (command, finished.stdout, finished.stderr))
    if finished.returncode != 0 or result.get("error"):
        sys.exit("vorn-install-driver %s failed: %s" % (command, result.get("error", finished.stderr)))
    return result


def machine(folder):
    """Where the figures come from, to print beside them: the processor and its cores, the
    memory, the file system the work is written to, and the other load on the machine."""
    model = "unknown processor"
    for line in open("/proc/cpuinfo"):
        if line.startswith("model name"):
            model = line.split(":", 1)[1].strip()
            break
    memory = 0
    for line in open("/proc/meminfo"):
        if line.startswith("MemTotal:"):
            memory = int(line.split()[1]) / (1024 * 1024)
    file_system = subprocess.run(["findmnt", "-n", "-o", "FSTYPE", "-T", folder], capture_output=True, text=True).stdout.strip()
    return "%s, %d cores, %.1f GiB memory, %s file system under %s" % (
        model, os.cpu_count(), memory, file_system or "unknown", folder)


def load():
    """The machine's load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them."""
    return " ".join(open("/proc/loadavg").read().split()[:3])


def print_machine(folder):
    print("machine: " + machine(folder))
    print("load before: " + load(), flush=True)


def print_load_after():
    print("load after: " + load())
