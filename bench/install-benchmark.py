#!/usr/bin/python3
"""The Hub's install path against standard tools, on one large generated package.

    bench/install-benchmark.py [build folder, default build-release] [--runs N] [--megabytes M]

It writes a VST3 bundle of about 512 MB (several large, mostly incompressible files under
Contents/x86_64-linux plus the module info) as a deflated zip into a temporary site with a
catalog naming its digest and size, and serves the site with the maker server. Then, in
alternating order, each run installs it

  - through the Hub's own code (bin/vorn-install-driver "install": downloadPackage, which
    fetches, checks the SHA-256 and unpacks, then applyJobEntries in test mode, which places
    the bundle and writes installed.json), and
  - with standard tools: curl -o, sha256sum, unzip, cp -a into a fresh folder,

and prints the medians, their ratio, the median of each step (the Hub's steps timed by a
separate driver run, "steps", in the same loop), the digest speed of the Hub's SHA-256
against juce::SHA256 on the package's bytes, and the growth of the Hub's peak memory
during the install.

The package is deflated, not stored: real packages are deflated, and inflating is part of
what the Hub's unpacker has to do. Each megabyte is seven-eighths random bytes and
one-eighth a repeated text, so the zip is about 90 % of the bundle and unzip really works.

Build the folder first:
    cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_HUB_DEV_KEY=ON
    cmake --build build-release --target vorn-install-driver vorn-maker-server
"""
import hashlib, json, os, random, shutil, statistics, subprocess, sys, tempfile, time, zipfile

import benchkit

parser = benchkit.arguments(__doc__, runs=5)
parser.add_argument("--megabytes", type=int, default=512, help="bundle size, uncompressed")
options = parser.parse_args()

driver, server_program, key = benchkit.programs(options.build)

PRODUCT_ID = "bench-synth"
BUNDLE = "Bench Synth.vst3"
VERSION = "2.0.0"
MEGABYTE = 1 << 20
FILES = 8  # the binary and seven sample banks of equal size

work = tempfile.mkdtemp(prefix="vorn-install-bench-")
server = None


def write_bundle_zip(path, megabytes):
    """A bundle zip as a plugin maker would ship it, streamed so it is never in memory."""
    noise = random.Random(20240611)
    text = (b"VORN AUDIO sample bank: velocity layers, round robins, release tails. " * 2000)[: MEGABYTE // 8]
    per_file = max(1, megabytes // FILES)
    names = ["Bench Synth.so"] + ["samples-%d.bin" % n for n in range(1, FILES)]

    with zipfile.ZipFile(path, "w", compression=zipfile.ZIP_DEFLATED, compresslevel=1) as archive:
        def folder(name):
            info = zipfile.ZipInfo(name, time.localtime()[:6])
            info.external_attr = (0o40755 << 16) | 0x10
            archive.writestr(info, b"")

        for name in (BUNDLE + "/", BUNDLE + "/Contents/", BUNDLE + "/Contents/Resources/",
                     BUNDLE + "/Contents/x86_64-linux/"):
            folder(name)

        info = zipfile.ZipInfo(BUNDLE + "/Contents/Resources/moduleinfo.json", time.localtime()[:6])
        info.external_attr = 0o100644 << 16
        info.compress_type = zipfile.ZIP_DEFLATED
        archive.writestr(info, json.dumps({"Name": "Bench Synth", "Version": VERSION, "Vendor": "VORN AUDIO",
                                           "Classes": [{"CID": "0" * 32, "Category": "Audio Module Class",
                                                        "Name": "Bench Synth", "Version": VERSION}]}, indent=2))

        for index, name in enumerate(names):
            info = zipfile.ZipInfo(BUNDLE + "/Contents/x86_64-linux/" + name, time.localtime()[:6])
            info.external_attr = (0o100755 if index == 0 else 0o100644) << 16
            info.compress_type = zipfile.ZIP_DEFLATED
            with archive.open(info, "w") as entry:
                for _ in range(per_file):
                    entry.write(noise.randbytes(MEGABYTE - len(text)))
                    entry.write(text)
    return per_file * FILES


def make_site():
    site = os.path.join(work, "site")
    packages = os.path.join(site, "hub", "packages")
    os.makedirs(packages)
    package = os.path.join(packages, "bench-synth-%s.zip" % VERSION)
    bundle_megabytes = write_bundle_zip(package, options.megabytes)

    digest = hashlib.sha256()
    with open(package, "rb") as stream:
        while chunk := stream.read(8 * MEGABYTE):
            digest.update(chunk)
    record = {"url": "packages/" + os.path.basename(package), "sha256": digest.hexdigest(),
              "size": os.path.getsize(package)}
    catalog = {"hub": {"version": "0.6.2"}, "products": [{
        "id": PRODUCT_ID, "name": "Bench Synth", "kind": "instrument", "version": VERSION, "free": True,
        "bundle": BUNDLE, "packages": {"windows": record, "linux": record}}]}
    with open(os.path.join(site, "hub", "catalog.json"), "w") as stream:
        json.dump(catalog, stream, indent=2)
    return site, package, record, bundle_megabytes


def start_server(site):
    global server
    server, base = benchkit.start_server(server_program, key, site, os.path.join(work, "server.log"))
    return base


def run_driver(command, *arguments):
    return benchkit.run_driver(driver, command, *arguments)


def fresh_folder(name):
    path = os.path.join(work, name)
    shutil.rmtree(path, ignore_errors=True)
    os.makedirs(path)
    return path


def hub_install(catalog_url, command="install"):
    folder = fresh_folder("hub")
    result = run_driver(command, "--catalog", catalog_url, "--test-dir", folder, "--product", PRODUCT_ID)
    placed = os.path.join(folder, "VST3", BUNDLE, "Contents", "Resources", "moduleinfo.json")
    if not os.path.isfile(placed):
        sys.exit("the Hub's install placed no bundle")
    return result


def timed(arguments, **keywords):
    started = time.perf_counter()
    finished = subprocess.run(arguments, capture_output=True, text=True, **keywords)
    seconds = time.perf_counter() - started
    if finished.returncode != 0:
        sys.exit("%s failed: %s" % (arguments[0], finished.stderr))
    return seconds, finished.stdout


def tools_install(package_url, record):
    folder = fresh_folder("tools")
    download = os.path.join(folder, "package.zip")
    unpacked = os.path.join(folder, "unpacked")
    placed = os.path.join(folder, "VST3")
    os.makedirs(placed)

    steps = {}
    steps["curl -o"], _ = timed(["curl", "--fail", "--silent", "--show-error", "-o", download, package_url])
    steps["sha256sum"], output = timed(["sha256sum", download])
    if output.split()[0] != record["sha256"]:
        sys.exit("sha256sum disagrees with the catalog")
    steps["unzip"], _ = timed(["unzip", "-q", download, "-d", unpacked])
    steps["cp -a"], _ = timed(["cp", "-a", os.path.join(unpacked, BUNDLE), placed])
    # The Hub flushes what it places before it swaps it in: the tools' equal is a sync of
    # the copied files.
    copied = [os.path.join(where, name) for where, _, names in os.walk(os.path.join(placed, BUNDLE)) for name in names]
    steps["sync"], _ = timed(["sync", *copied])
    return steps


def main():
    benchkit.print_machine(work)
    print("generating the package ...", flush=True)
    site, package, record, bundle_megabytes = make_site()
    base = start_server(site)
    catalog_url = base + "/hub/catalog.json"
    package_url = base + "/hub/" + record["url"]

    hub_totals, tool_totals, growths = [], [], []
    hub_steps, tool_steps = {}, {}
    for run in range(options.runs):
        order = ("hub", "tools", "hub steps") if run % 2 == 0 else ("hub steps", "tools", "hub")
        for who in order:
            if who == "hub":
                result = hub_install(catalog_url)
                hub_totals.append(result["totalSeconds"])
                growths.append(result["peakGrowthKiB"] / 1024.0)
            elif who == "hub steps":
                for name, seconds in hub_install(catalog_url, "steps").items():
                    hub_steps.setdefault(name.replace("Seconds", ""), []).append(seconds)
            else:
                steps = tools_install(package_url, record)
                tool_totals.append(sum(seconds for name, seconds in steps.items() if name != "sync"))
                for name, seconds in steps.items():
                    tool_steps.setdefault(name, []).append(seconds)
        print("run %d: Hub %.2f s, tools %.2f s, Hub peak memory growth %.1f MiB"
              % (run + 1, hub_totals[-1], tool_totals[-1], growths[-1]), flush=True)

    shutil.rmtree(os.path.join(work, "hub"), ignore_errors=True)
    shutil.rmtree(os.path.join(work, "tools"), ignore_errors=True)
    digest = run_driver("digest", "--file", package)

    hub_median = statistics.median(hub_totals)
    tools_median = statistics.median(tool_totals)
    ratio = hub_median / tools_median
    growth = statistics.median(growths)
    megabytes = record["size"] / 1e6

    print()
    print("package: %d MiB bundle in %d files + module info, deflated zip of %.0f MB"
          % (bundle_megabytes, FILES, megabytes))
    print("%d runs, alternating, page cache warm for both" % options.runs)
    print("  Hub install (download, SHA-256, unpack, place, installed.json)  median %6.2f s  (%s)"
          % (hub_median, ", ".join("%.2f" % s for s in hub_totals)))
    print("  curl -o, sha256sum, unzip, cp -a                               median %6.2f s  (%s)"
          % (tools_median, ", ".join("%.2f" % s for s in tool_totals)))
    print("  ratio Hub / tools: %.2f" % ratio)
    print("  medians of the same work split into steps (the Hub's run on its own, in between):")
    print("    Hub:   " + ", ".join("%s %.2f s" % (name, statistics.median(times)) for name, times in hub_steps.items()))
    print("    tools: " + ", ".join("%s %.2f s" % (name, statistics.median(times)) for name, times in tool_steps.items()))
    fetch_ratio = statistics.median(hub_steps["fetchAndDigest"]) / statistics.median(tool_steps["curl -o"])
    place_ratio = statistics.median(hub_steps["place"]) / statistics.median(
        [copy + sync for copy, sync in zip(tool_steps["cp -a"], tool_steps["sync"])])
    print("  step ratios: fetch with SHA-256 / curl -o %.2f (aim 1.2 or less); place / cp -a + sync %.2f (aim 1.5 or less)"
          % (fetch_ratio, place_ratio))
    print("  SHA-256 over the package's %.0f MB, median of 5, wall clock (processor time):"
          % digest["megabytes"])
    print("    Hub (OpenSSL) in memory %.0f MB/s (%.0f), juce::SHA256 in memory %.0f MB/s (%.0f): %.1fx;"
          " Hub from the file %.0f MB/s (%.0f)"
          % (digest["hubMegabytesPerSecond"], digest["hubCpuMegabytesPerSecond"],
             digest["juceMegabytesPerSecond"], digest["juceCpuMegabytesPerSecond"],
             digest["hubMegabytesPerSecond"] / digest["juceMegabytesPerSecond"],
             digest["hubFileMegabytesPerSecond"], digest["hubFileCpuMegabytesPerSecond"]))
    print("  Hub peak memory growth during the install: median %.1f MiB, largest %.1f MiB" % (growth, max(growths)))
    print("  aims: ratio <= 0.3 %s; fetch step <= 1.2 %s; place step <= 1.5 %s; digest >= 1500 MB/s (processor time) %s;"
          " memory growth < 64 MiB %s"
          % ("met" if ratio <= 0.3 else "MISSED", "met" if fetch_ratio <= 1.2 else "MISSED",
             "met" if place_ratio <= 1.5 else "MISSED",
             "met" if digest["hubCpuMegabytesPerSecond"] >= 1500 else "MISSED",
             "met" if max(growths) < 64 else "MISSED"))
    benchkit.print_load_after()


try:
    main()
finally:
    if server is not None:
        server.terminate()
        server.wait()
    shutil.rmtree(work, ignore_errors=True)
