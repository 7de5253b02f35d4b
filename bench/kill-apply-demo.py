#!/usr/bin/python3
"""What the disk looks like when the apply step is killed in the middle of placing a bundle.

    bench/kill-apply-demo.py [build folder, default build-release] [--megabytes M]

It prepares a test folder (VORN_HUB_TEST_DIR) holding an installed version 1.0.0 of a
plugin (its bundle and installed.json), puts an unpacked version 2.0.0 of a few hundred MB
into the test folder's private temp folder (mode 0700) as the download step leaves it,
writes a job file and runs the real child, "<build>/VORN AUDIO Hub --apply <job file>".
It watches the VST3 folder, and once the new copy is under way (a new folder, at the
bundle's own name or at a staging name beside it, with part of the bytes in it) it kills
the child with SIGKILL. Then it prints the state of the disk: installed.json (whole? the
same as before?), every entry of the VST3 folder, and what the Hub's installed-products
scan reports (bin/vorn-install-driver scan). Finally it runs the same job again to show
that the next apply recovers.

Needs the Hub and bin/vorn-install-driver built in the build folder.
"""
import argparse, json, os, random, shutil, signal, stat, subprocess, sys, tempfile, time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
parser.add_argument("build", nargs="?", default=os.path.join(root, "build-release"))
parser.add_argument("--megabytes", type=int, default=384, help="size of the new bundle")
parser.add_argument("--kill-at", type=float, default=0.3, help="share of the new bytes copied before the kill")
options = parser.parse_args()

build = os.path.abspath(options.build)
hub = os.path.join(build, "VORN AUDIO Hub")
driver = os.path.join(build, "bin", "vorn-install-driver")
for needed in (hub, driver):
    if not os.path.exists(needed):
        sys.exit("missing " + needed)

PRODUCT_ID = "bench-synth"
BUNDLE = "Bench Synth.vst3"
MEGABYTE = 1 << 20

work = tempfile.mkdtemp(prefix="vorn-kill-apply-")
test = os.path.join(work, "test")
vst3 = os.path.join(test, "VST3")
temp = os.path.join(test, "temp")
listFile = os.path.join(test, "installed.json")


def module_info(version):
    return json.dumps({"Name": "Bench Synth", "Version": version, "Vendor": "VORN AUDIO"}, indent=2)


def write_bundle(folder, version, files, megabytes_each):
    """A bundle: module info and `files` binaries of `megabytes_each` random megabytes."""
    resources = os.path.join(folder, "Contents", "Resources")
    binaries = os.path.join(folder, "Contents", "x86_64-linux")
    os.makedirs(resources)
    os.makedirs(binaries)
    with open(os.path.join(resources, "moduleinfo.json"), "w") as stream:
        stream.write(module_info(version))
    noise = random.Random(version)
    for index in range(files):
        name = "Bench Synth.so" if index == 0 else "samples-%d.bin" % index
        with open(os.path.join(binaries, name), "wb") as stream:
            for _ in range(megabytes_each):
                stream.write(noise.randbytes(MEGABYTE))
        if index == 0:
            os.chmod(os.path.join(binaries, name), 0o755)


def tree_bytes(folder):
    total = 0
    for base, _, names in os.walk(folder):
        for name in names:
            try:
                total += os.lstat(os.path.join(base, name)).st_size
            except FileNotFoundError:
                pass
    return total


def describe(folder):
    files = sum(len(names) for _, _, names in os.walk(folder))
    info = os.path.join(folder, "Contents", "Resources", "moduleinfo.json")
    version = json.load(open(info))["Version"] if os.path.isfile(info) else "no module info"
    mode = stat.S_IMODE(os.lstat(folder).st_mode)
    return "%d files, %.1f MiB, mode %o, module info: %s" % (files, tree_bytes(folder) / MEGABYTE, mode, version)


def prepare():
    os.makedirs(vst3)
    write_bundle(os.path.join(vst3, BUNDLE), "1.0.0", 2, 4)
    open(os.path.join(vst3, BUNDLE, "Contents", "Resources", "old-version"), "w").close()
    with open(listFile, "w") as stream:
        json.dump({PRODUCT_ID: {"version": "1.0.0", "bundle": BUNDLE, "installed": "2024-06-01T10:00:00.000Z"},
                   "vorn.other": {"version": "3.1", "bundle": "Other.vst3", "installed": "2024-06-01T10:00:00.000Z"}},
                  stream, indent=2)

    os.makedirs(temp)
    os.chmod(temp, 0o700)
    unpacked = os.path.join(temp, PRODUCT_ID, "unpacked", BUNDLE)
    write_bundle(unpacked, "2.0.0", 8, max(1, options.megabytes // 8))

    job = os.path.join(temp, "job-%d.json" % int(time.time() * 1000))
    with open(job, "w") as stream:
        json.dump([{"action": "install", "product": PRODUCT_ID, "version": "2.0.0", "bundle": BUNDLE, "app": "",
                    "exe": "", "from": unpacked, "replaces": []}], stream, indent=2)

    catalog = os.path.join(work, "catalog.json")
    with open(catalog, "w") as stream:
        json.dump({"products": [{"id": PRODUCT_ID, "name": "Bench Synth", "kind": "instrument",
                                 "version": "2.0.0", "bundle": BUNDLE}]}, stream, indent=2)
    return job, catalog, tree_bytes(unpacked)


def environment():
    env = dict(os.environ)
    env["VORN_HUB_TEST_DIR"] = test
    return env


def kill_mid_copy(job, new_bytes):
    """Runs the apply step and kills it once part of the new bundle is in the VST3 folder."""
    # Inode numbers come back after a delete, so the old bundle is told apart by a file only it has.
    old_marker = os.path.join("Contents", "Resources", "old-version")
    child = subprocess.Popen([hub, "--apply", job], env=environment(),
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    copy, copied = None, 0
    try:
        while child.poll() is None:
            for name in os.listdir(vst3):
                path = os.path.join(vst3, name)
                if name.endswith(".removing"):
                    continue
                if name == BUNDLE and os.path.exists(os.path.join(path, old_marker)):
                    continue
                copy = name
            if copy is not None:
                copied = tree_bytes(os.path.join(vst3, copy))
                if copied >= new_bytes * options.kill_at:
                    child.send_signal(signal.SIGKILL)
                    break
    finally:
        child.wait()
    return child.returncode, copy, copied


def show_disk(list_before, catalog):
    print("installed.json:")
    text = open(listFile).read() if os.path.exists(listFile) else None
    try:
        parsed = json.loads(text) if text is not None else None
        whole = isinstance(parsed, dict)
    except ValueError:
        parsed, whole = None, False
    print("  whole (parses as one JSON object): %s" % ("yes" if whole else "NO"))
    if list_before is not None:
        print("  unchanged byte for byte: %s" % ("yes" if text == list_before else "NO"))
    if whole:
        print("  names %s version %s" % (PRODUCT_ID, parsed.get(PRODUCT_ID, {}).get("version", "(none)")))

    print("VST3 folder:")
    for name in sorted(os.listdir(vst3)) or ["(empty)"]:
        path = os.path.join(vst3, name)
        print("  %-28s %s" % (name, describe(path) if os.path.isdir(path) else ""))

    scan = subprocess.run([driver, "scan", "--catalog", catalog, "--test-dir", test], capture_output=True, text=True)
    reported = json.loads(scan.stdout).get(PRODUCT_ID, {})
    print("the installed-products scan reports: present %s, version %r"
          % (reported.get("present"), reported.get("version")))
    recorded = parsed.get(PRODUCT_ID, {}).get("version") if whole else None
    if recorded and not reported.get("present"):
        print("note: installed.json still names version %s, whose bundle is gone; the scan reads the record"
              " only for a bundle that is present, so it reports nothing installed" % recorded)
    return whole and text == list_before, reported


def verdict(list_sound, reported, new_bytes):
    """Sound: the record is intact, and the scan reports the old version complete or nothing."""
    bundle = os.path.join(vst3, BUNDLE)
    if not reported.get("present"):
        state = "nothing installed"
        complete = True
    else:
        size = tree_bytes(bundle)
        info = os.path.join(bundle, "Contents", "Resources", "moduleinfo.json")
        version = json.load(open(info))["Version"] if os.path.isfile(info) else None
        complete = (version == "1.0.0" and size == 8 * MEGABYTE + len(module_info("1.0.0"))) \
            or (version == "2.0.0" and size == new_bytes)
        state = "a %s bundle reported as version %s" % ("complete" if complete else "HALF-COPIED",
                                                         reported.get("version"))
    sound = list_sound and complete
    print("verdict: %s (%s)" % ("SOUND" if sound else "UNSOUND", state))
    return sound


def main():
    job, catalog, new_bytes = prepare()
    list_before = open(listFile).read()
    print("prepared: %s 1.0.0 installed (%s); 2.0.0 unpacked in temp, %.0f MiB"
          % (BUNDLE, describe(os.path.join(vst3, BUNDLE)), new_bytes / MEGABYTE))

    code, copy, copied = kill_mid_copy(job, new_bytes)
    if copy is None:
        sys.exit("the apply step ended (exit %s) before a copy was seen; try more --megabytes" % code)
    print("killed the apply step (exit %s) while %r held %.0f of %.0f MiB"
          % (code, copy, copied / MEGABYTE, new_bytes / MEGABYTE))
    print()
    sound = verdict(*show_disk(list_before, catalog), new_bytes)

    print()
    print("the same job again, to the end:")
    finished = subprocess.run([hub, "--apply", job], env=environment(), capture_output=True, text=True)
    result = open(os.path.splitext(job)[0] + ".result").read()
    print("exit %d, result %r" % (finished.returncode, result))
    _, reported = show_disk(None, catalog)
    return 0 if sound else 1


try:
    status = main()
finally:
    shutil.rmtree(work, ignore_errors=True)
sys.exit(status)
