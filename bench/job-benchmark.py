#!/usr/bin/python3
"""INSTALL ALL over a slow server: several downloads at once against one at a time.

    bench/job-benchmark.py [build folder, default build-release] [--runs N] [--packages P]
                           [--megabytes M] [--rate BYTES_PER_SECOND]

It writes P plugin packages of M MiB each (8 of 16 MiB by default; incompressible bytes,
stored) into a temporary site with a catalog naming them, serves the site with the maker
server and limits every connection to the packages to RATE bytes per second (4 MB/s by
default), as a home connection to a server that paces each download would. Then, in
alternating order, each run installs all of them through the install driver:

  - "job": the Hub's install worker, which fetches several packages at once and unpacks
    each as soon as it is checked, then places them all in one step, and
  - "job --one-at-a-time yes": the same downloads, checks and unpacks one after another
    (what the Hub did before), then the same one step,

and prints the medians, their ratio and the growth of peak memory while the worker's
downloads run side by side.

Build the folder first:
    cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_HUB_DEV_KEY=ON
    cmake --build build-release --target vorn-install-driver vorn-maker-server
"""
import hashlib, json, os, shutil, statistics, sys, tempfile, zipfile

import benchkit

parser = benchkit.arguments(__doc__, runs=3)
parser.add_argument("--packages", type=int, default=8)
parser.add_argument("--megabytes", type=int, default=16)
parser.add_argument("--rate", type=int, default=4_000_000)
options = parser.parse_args()

driver, server_program, key = benchkit.programs(options.build)

work = tempfile.mkdtemp(prefix="vorn-job-bench-")
server = None


def make_site():
    """P products, each a bundle with one file of incompressible bytes, stored."""
    site = os.path.join(work, "site")
    packages = os.path.join(site, "hub", "packages")
    os.makedirs(packages)
    products = []
    for number in range(1, options.packages + 1):
        product_id, name = "bench-%d" % number, "Bench %d" % number
        bundle = name + ".vst3"
        package = os.path.join(packages, product_id + "-1.0.0.zip")
        with zipfile.ZipFile(package, "w", compression=zipfile.ZIP_STORED) as archive:
            archive.writestr(bundle + "/Contents/Resources/moduleinfo.json", json.dumps({"Name": name, "Version": "1.0.0"}))
            with archive.open(bundle + "/Contents/x86_64-linux/" + name + ".so", "w", force_zip64=True) as entry:
                for _ in range(options.megabytes):
                    entry.write(os.urandom(1 << 20))
        with open(package, "rb") as stream:
            digest = hashlib.sha256(stream.read()).hexdigest()
        record = {"url": "packages/" + os.path.basename(package), "sha256": digest, "size": os.path.getsize(package)}
        products.append({"id": product_id, "name": name, "kind": "effect", "version": "1.0.0", "free": True,
                         "bundle": bundle, "packages": {"windows": record, "linux": record}})
    with open(os.path.join(site, "hub", "catalog.json"), "w") as stream:
        json.dump({"hub": {"version": "0.6.2"}, "products": products}, stream, indent=2)
    return site, [product["id"] for product in products], sum(p["packages"]["linux"]["size"] for p in products)


def install(catalog_url, ids, one_at_a_time):
    folder = os.path.join(work, "hub")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    arguments = ["--catalog", catalog_url, "--test-dir", folder, "--products", ",".join(ids)]
    if one_at_a_time:
        arguments += ["--one-at-a-time", "yes"]
    result = benchkit.run_driver(driver, "job", *arguments)
    placed = [name for name in os.listdir(os.path.join(folder, "VST3")) if name.endswith(".vst3")]
    if len(placed) != len(ids):
        sys.exit("the job placed %d bundles of %d" % (len(placed), len(ids)))
    return result


def main():
    global server
    benchkit.print_machine(work)
    site, ids, total_bytes = make_site()
    server, base = benchkit.start_server(server_program, key, site, os.path.join(work, "server.log"))
    benchkit.control(base, "slow", {"path": "/hub/packages/*", "bytesPerSecond": options.rate})
    catalog_url = base + "/hub/catalog.json"

    together, apart, growths = [], [], []
    for run in range(options.runs):
        for one_at_a_time in ((False, True) if run % 2 == 0 else (True, False)):
            result = install(catalog_url, ids, one_at_a_time)
            (apart if one_at_a_time else together).append(result["totalSeconds"])
            if not one_at_a_time:
                growths.append(result["peakGrowthKiB"] / 1024)
        print("run %d: several at once %.2f s, one at a time %.2f s" % (run + 1, together[-1], apart[-1]), flush=True)

    ratio = statistics.median(together) / statistics.median(apart)
    print()
    print("INSTALL ALL of %d packages of %d MiB (%.0f MB in all), each connection limited to %.1f MB/s"
          % (options.packages, options.megabytes, total_bytes / 1e6, options.rate / 1e6))
    print("%d runs, alternating" % options.runs)
    print("  the Hub's worker, several at once  median %6.2f s  (%s)" % (statistics.median(together), ", ".join("%.2f" % s for s in together)))
    print("  one at a time                      median %6.2f s  (%s)" % (statistics.median(apart), ", ".join("%.2f" % s for s in apart)))
    print("  ratio: %.2f" % ratio)
    print("  peak memory growth with the downloads side by side: median %.1f MiB, largest %.1f MiB"
          % (statistics.median(growths), max(growths)))
    print("  aims: ratio <= 0.45 %s; memory growth < 64 MiB %s"
          % ("met" if ratio <= 0.45 else "MISSED", "met" if max(growths) < 64 else "MISSED"))
    benchkit.print_load_after()


try:
    main()
finally:
    if server is not None:
        server.terminate()
        server.wait()
    shutil.rmtree(work, ignore_errors=True)
