#!/usr/bin/env python3
"""FlightGear's part, played on the loopback for `orvex-panel serve --sim flightgear:P,Q`.

It reads our two protocol files as FlightGear 2020.3 reads them and keeps a property tree:
it writes output lines from the tree with the output chunks' printf formats (start-up
lines, a flight near San Francisco with NAV1 on the real SFO VORTAC, a pause, then
silence), and applies each line the cockpit sends to the tree the way FlightGear's generic
protocol does (tried with the real program: a relative bool of 1 toggles, 0 leaves; a
relative number is added and held to <min>..<max>; numbers are read with strtod, ints with
strtol, a string field is set as it is). Then it checks each pilot's action arrived as its
property and value, and that the page's feed says starting, live, paused and stale.

    fake_flightgear.py ORVEX_PANEL SOURCE_DIR
"""
import json
import os
import re
import socket
import subprocess
import sys
import threading
import time
import urllib.request
import xml.etree.ElementTree as ET

panel_binary, source_dir = sys.argv[1], sys.argv[2]
protocol_dir = os.path.join(source_dir, "flightgear", "Protocol")
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)


def key(node):
    """FlightGear's name of a property: an index of 0 is the node itself."""
    return re.sub(r"\[0\]", "", node)


def chunks(file, direction):
    block = ET.parse(os.path.join(protocol_dir, file)).getroot().find("generic/" + direction)
    assert block.findtext("var_separator") == ","
    assert block.findtext("line_separator") == "newline"
    assert block.findtext("binary_mode") == "false"
    found = []
    for chunk in block.findall("chunk"):
        found.append({
            "node": key(chunk.findtext("node")) if chunk.findtext("node") else None,
            "type": chunk.findtext("type", "int"),
            "format": chunk.findtext("format", ""),
            "relative": chunk.findtext("relative", "false") == "true",
            "min": float(chunk.findtext("min", "0")),
            "max": float(chunk.findtext("max", "0")),
        })
    return found


output_chunks = chunks("orvex.xml", "output")
input_chunks = chunks("orvex-input.xml", "input")

# ---- FlightGear's property tree, an aircraft flying south of San Francisco ---------------
SFO_LAT, SFO_LON = 37.619373, -122.373897   # San Francisco VORTAC, 115.80 MHz (nav.dat)
props = {}
tree_lock = threading.Lock()


def set_props(**values):
    with tree_lock:
        for name, value in values.items():
            props[name] = value


with tree_lock:
    props.update({
        "/sim/time/elapsed-sec": 0.0, "/position/latitude-deg": SFO_LAT - 10 / 60,
        "/position/longitude-deg": SFO_LON, "/position/altitude-ft": -9999.0,
        "/orientation/heading-deg": 352.0, "/orientation/heading-magnetic-deg": 338.0,
        "/velocities/mach": 0.6, "/velocities/airspeed-kt": 330.0,
        "/controls/engines/engine/throttle": 0.7, "/engines/engine/n1": 85.0,
        "/engines/engine/n2": 92.0, "/systems/electrical/volts": 28.0,
        "/controls/gear/gear-down": False, "/controls/gear/brake-parking": 0.0,
        "/controls/flight/flaps": 0.0, "/controls/flight/speedbrake": 0.0,
        "/instrumentation/nav/frequencies/selected-mhz": 115.8,
        "/instrumentation/nav/radials/selected-deg": 0.0,
        "/instrumentation/nav/in-range": True, "/instrumentation/nav/to-flag": True,
        "/instrumentation/nav/heading-needle-deflection-norm": 0.1,
        "/instrumentation/nav/dme-in-range": True,
        "/instrumentation/nav/nav-distance": 10 * 1852.0,
        "/instrumentation/nav[1]/frequencies/selected-mhz": 109.55,
        "/instrumentation/comm/frequencies/selected-mhz": 118.85,
        "/instrumentation/adf/frequencies/selected-khz": 379.0,
        "/instrumentation/transponder/id-code": 1200,
        "/instrumentation/altimeter/setting-hpa": 1013.25,
        "/sim/freeze/clock": False,
    })
    for tank in range(6):
        props[f"/consumables/fuel/tank[{tank}]/capacity-gal_us".replace("[0]", "")] = 100.0
        props[f"/consumables/fuel/tank[{tank}]/level-gal_us".replace("[0]", "")] = 80.0


def output_line():
    words = []
    with tree_lock:
        for chunk in output_chunks:
            if chunk["node"] is None:
                words.append(chunk["format"])
                continue
            value = props.get(chunk["node"], 0)   # an absent property is 0, as FlightGear's
            if chunk["type"] == "bool" or chunk["type"] == "int":
                value = int(value)
            words.append(chunk["format"] % value)
    return ",".join(words) + "\n"


received = []


def apply_input(line):
    assert line.endswith("\n"), line
    fields = line[:-1].split(",")
    with tree_lock:
        for chunk, field in zip(input_chunks, fields):
            node = chunk["node"]
            if chunk["type"] == "bool":
                value = int(field or "0") != 0
                if chunk["relative"]:
                    if value:
                        props[node] = not props.get(node, False)
                else:
                    props[node] = value
            elif chunk["type"] == "string":
                props[node] = field
            else:
                value = float(field or "0") if chunk["type"] == "float" else int(field or "0")
                if chunk["relative"]:
                    value += props.get(node, 0)
                if chunk["max"] > chunk["min"]:
                    value = min(max(value, chunk["min"]), chunk["max"])
                props[node] = value
        received.append(fields)


# ---- the sockets and the host -------------------------------------------------------------
fg_in = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
fg_in.bind(("127.0.0.1", 0))
fg_in.settimeout(0.05)
send_port = fg_in.getsockname()[1]
fg_out = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)

host = None
for attempt in range(5):
    probe = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    probe.bind(("127.0.0.1", 0))
    feed_port = probe.getsockname()[1]
    probe.close()
    host = subprocess.Popen(
        [panel_binary, "serve", "--panel", os.path.join(source_dir, "panels/default/panel.cfg"),
         "--port", "0", "--sim", f"flightgear:{feed_port},{send_port}"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    line = host.stdout.readline()
    found = re.search(r"http://127\.0\.0\.1:(\d+)/", line)
    if found:
        break
    host.wait()
    host = None
if host is None:
    sys.exit("the host did not start")
base = f"http://127.0.0.1:{found.group(1)}"

stop = threading.Event()


def listen():
    while not stop.is_set():
        try:
            data, _ = fg_in.recvfrom(4096)
        except socket.timeout:
            continue
        apply_input(data.decode())


threading.Thread(target=listen, daemon=True).start()

playing = {"rate": 0, "paused": False}


def play():
    while not stop.is_set():
        if playing["rate"]:
            fg_out.sendto(output_line().encode(), ("127.0.0.1", feed_port))
            if not playing["paused"]:
                with tree_lock:
                    props["/sim/time/elapsed-sec"] = round(props["/sim/time/elapsed-sec"] + 0.05, 3)
            time.sleep(1 / playing["rate"])
        else:
            time.sleep(0.01)


threading.Thread(target=play, daemon=True).start()


def post(path, body):
    request = urllib.request.Request(base + path, data=json.dumps(body).encode(),
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=5) as answer:
        return json.loads(answer.read() or b"{}")


events = urllib.request.urlopen(base + "/events", timeout=10)
feed = {}


def feed_until(test, seconds=8):
    """Reads the stream until the feed passes the test (the last feed is kept)."""
    global feed
    deadline = time.time() + seconds
    while time.time() < deadline:
        line = events.readline().decode()
        if line.startswith("data: "):
            frame = json.loads(line[6:])
            if "feed" in frame:
                feed = frame["feed"]
            if test(feed):
                return True
    return False


layout = json.loads(urllib.request.urlopen(base + "/layout", timeout=5).read())


def gauge(name):
    for index, window in enumerate(layout["windows"]):
        for g in window["gauges"]:
            if g["name"] == name:
                return index, g
    raise KeyError(name)


def at(name, gx, gy):
    """The window and its design point of gauge pixel gx, gy."""
    index, g = gauge(name)
    x, y, w, h = g["box"]
    return {"window": index, "x": x + (gx + 0.5) * w / g["size"][0],
            "y": y + (gy + 0.5) * h / g["size"][1]}


def click(name, gx, gy):
    point = at(name, gx, gy)
    post("/window", {"window": point["window"], "action": "open"})
    post("/mouse", dict(point, button="left", action="press"))
    post("/mouse", dict(point, button="left", action="release"))


def tooltip(name, gx, gy):
    point = at(name, gx, gy)
    post("/window", {"window": point["window"], "action": "open"})
    return post("/hover", point)["tooltip"] or ""


def until(test, seconds=5):
    deadline = time.time() + seconds
    while time.time() < deadline:
        if test():
            return True
        time.sleep(0.05)
    return False


def prop(name):
    with tree_lock:
        return props.get(name)


try:
    # ---- FlightGear starting: 17 start-up lines, as 2020.3 sends them on a ground start -----
    for _ in range(17):
        fg_out.sendto(output_line().encode(), ("127.0.0.1", feed_port))
        time.sleep(0.02)
    check(feed_until(lambda f: f.get("starting", 0) >= 17), "start-up lines counted as starting")
    check(feed.get("state") == "starting" and feed["taken"] == 0 and feed["malformed"] == 0 and
          feed["late"] == 0, f"FlightGear starting, no error: {feed}")

    # ---- in flight: FlightGear's own navaid in the cockpit ---------------------------------
    set_props(**{"/sim/time/elapsed-sec": 1.0, "/position/altitude-ft": 12000.0})
    playing["rate"] = 20
    check(feed_until(lambda f: f.get("state") == "live" and f["taken"] > 5), f"live: {feed}")
    check(until(lambda: "115.800" in tooltip("Radio_NAV1", 100, 50)),
          "NAV1 shows FlightGear's 115.80: " + tooltip("Radio_NAV1", 100, 50))
    check(until(lambda: "10" in tooltip("DME", 60, 60)),
          "the DME shows FlightGear's 10 nm to SFO: " + tooltip("DME", 60, 60))
    # The first packet: FlightGear was told what the cockpit owns, its own radios unchanged.
    check(until(lambda: len(received) >= 1), "a first line came when the feed began")
    check(prop("/instrumentation/nav/frequencies/selected-mhz") == 115.8 and
          prop("/instrumentation/transponder/id-code") == 1200,
          "the first line keeps FlightGear's radios")

    # ---- the pilot's actions, each checked at its property ---------------------------------
    def action(what, act, name, expected, tolerance=1e-6):
        count = len(received)
        act()
        arrived = until(lambda: len(received) > count)
        value = prop(name)
        good = arrived and (value == expected if isinstance(expected, (bool, str)) else
                            value is not None and abs(value - expected) <= tolerance)
        check(good, f"{what}: {name} = {value!r} (expected {expected!r})")

    action("G puts the gear handle down (FlightGear's is up)", lambda: post("/key", {"key": "G"}),
           "/controls/gear/gear-down", True)
    action("G again", lambda: post("/key", {"key": "G"}), "/controls/gear/gear-down", False)
    action("F7 a flap step down", lambda: post("/key", {"key": "F7"}), "/controls/flight/flaps",
           1 / 3)
    action("F8 flaps full", lambda: post("/key", {"key": "F8"}), "/controls/flight/flaps", 1.0)
    action("F5 flaps up", lambda: post("/key", {"key": "F5"}), "/controls/flight/flaps", 0.0)
    action("/ speed brake out", lambda: post("/key", {"key": "/"}),
           "/controls/flight/speedbrake", 1.0)
    set_props(**{"/controls/flight/speedbrake": 1.0})
    action("NAV1 a megahertz up, from the radio's knob", lambda: click("Radio_NAV1", 87, 45),
           "/instrumentation/nav/frequencies/selected-mhz", 116.8, 1e-3)
    action("NAV1 50 kHz up", lambda: click("Radio_NAV1", 203, 45),
           "/instrumentation/nav/frequencies/selected-mhz", 116.85, 1e-3)
    check(until(lambda: "116.850" in tooltip("Radio_NAV1", 100, 50)),
          "the radio shows what it sent while FlightGear takes it: " +
          tooltip("Radio_NAV1", 100, 50))
    # FlightGear's own change after the cockpit's shows in the cockpit.
    set_props(**{"/instrumentation/nav/frequencies/selected-mhz": 113.7})
    check(until(lambda: "113.700" in tooltip("Radio_NAV1", 100, 50), 4),
          "FlightGear's own tuning shows: " + tooltip("Radio_NAV1", 100, 50))
    last = received[-1] if received else []
    check(len(last) == len(input_chunks), f"a line has the input file's {len(input_chunks)} fields")

    # ---- paused: the time stands, no line is late -------------------------------------------
    late = feed.get("late", 0)
    playing["paused"] = True
    set_props(**{"/sim/freeze/clock": True})
    check(feed_until(lambda f: f.get("state") == "paused" and f["paused"] > 20),
          f"FlightGear paused: {feed}")
    check(feed["late"] == late, "no line of the pause is late")
    playing["paused"] = False
    time.sleep(0.1)
    set_props(**{"/sim/freeze/clock": False})
    check(feed_until(lambda f: f.get("state") == "live"), "live again after the pause")

    # ---- FlightGear stops: stale after 2 s, the counts kept ---------------------------------
    playing["rate"] = 0
    before = dict(feed)
    started = time.time()
    check(feed_until(lambda f: f.get("state") == "stale", 6), f"stale when nothing comes: {feed}")
    quiet_s = time.time() - started
    check(1.8 <= quiet_s <= 3.5, f"stale after about 2 s ({quiet_s:.1f} s)")
    # A line sent just before the stop may still be counted after the snapshot: the counts
    # must not be reset by the stale mark, and must stand while it lasts.
    counts = ("taken", "late", "starting", "paused", "malformed")
    at_stale = dict(feed)
    check(all(at_stale[k] >= before[k] for k in counts), "the counts stay")
    feed_until(lambda f: False, 1)
    check(all(feed[k] == at_stale[k] for k in counts), "the counts stand while stale")
    check(feed.get("sent", 0) >= 9 and feed.get("send_failed") == 0 and
          feed.get("send_to") == f"127.0.0.1:{send_port}", f"what was sent is counted: {feed}")
finally:
    stop.set()
    host.terminate()
    try:
        host.wait(5)
    except subprocess.TimeoutExpired:
        host.kill()

print(f"{len(received)} lines received from the cockpit:")
for fields in received:
    print("  " + ",".join(fields))
if failures:
    print(f"{len(failures)} failed", file=sys.stderr)
    sys.exit(1)
