#!/usr/bin/env python3
"""Desktop host start-up: time from launch to the client page's first paint, and memory once loaded.

Serves the client's release build on loopback, starts velmor-mail on it with a fresh profile for
each run, and prints min/median/max over the runs. The served page carries a small extra script
that reports the page's paint timings back to this server; nothing else differs from the release
page. Runs itself under xvfb-run when there is no display.

    bench/host/startup.py [--runs 7] [--host build/host/velmor-mail] [--dist client/dist]
"""

import argparse
import http.server
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]

# Posts the first contentful paint and the load event end, both relative to the page's time
# origin, once both are known.
REPORTER = b"""<script>
(() => {
  const sent = { paint: null, load: null };
  const send = () => {
    if (sent.paint === null || sent.load === null) return;
    fetch('/bench-report', { method: 'POST', body: JSON.stringify({
      timeOrigin: performance.timeOrigin, firstPaint: sent.paint, loaded: sent.load }) });
  };
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.name === 'first-contentful-paint') { sent.paint = entry.startTime; send(); }
    }
  }).observe({ type: 'paint', buffered: true });
  addEventListener('load', () => setTimeout(() => {
    sent.load = performance.getEntriesByType('navigation')[0].loadEventEnd; send();
  }, 0));
})();
</script>"""


class ClientServer(http.server.ThreadingHTTPServer):
    def __init__(self, dist):
        self.dist = dist
        self.reports = []
        self.reported = threading.Condition()
        super().__init__(("127.0.0.1", 0), ClientHandler)


class ClientHandler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=str(args[2].dist), **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path.startswith("/app"):
            path = path[len("/app"):] or "/"
        file = (self.server.dist / path.lstrip("/")).resolve()
        if path != "/" and file.is_file() and self.server.dist in file.parents:
            self.path = path
            return super().do_GET()
        # Every route gets the page, with the reporter.
        page = (self.server.dist / "index.html").read_bytes().replace(b"</head>", REPORTER + b"</head>", 1)
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        self.wfile.write(page)

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.send_response(204)
        self.end_headers()
        with self.server.reported:
            self.server.reports.append(json.loads(body))
            self.server.reported.notify_all()


def process_tree(root_pid):
    """The host and every process below it (its web and network processes)."""
    children = {}
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            stat = (entry / "stat").read_text()
        except OSError:
            continue
        parent = int(stat[stat.rindex(")") + 2:].split()[1])
        children.setdefault(parent, []).append(int(entry.name))
    tree, queue = [], [root_pid]
    while queue:
        pid = queue.pop()
        tree.append(pid)
        queue.extend(children.get(pid, []))
    return tree


def memory_kib(pid, field, file="status"):
    try:
        for line in (Path("/proc") / str(pid) / file).read_text().splitlines():
            if line.startswith(field + ":"):
                return int(line.split()[1])
    except OSError:
        pass
    return 0


def one_run(host, server, url):
    profile = Path(tempfile.mkdtemp(prefix="velmor-bench-"))
    env = dict(os.environ, HOME=str(profile), XDG_DATA_HOME=str(profile / "data"),
               XDG_CONFIG_HOME=str(profile / "config"), XDG_CACHE_HOME=str(profile / "cache"),
               NO_AT_BRIDGE="1", GSETTINGS_BACKEND="memory")
    with server.reported:
        server.reports.clear()
    started = time.time() * 1000
    process = subprocess.Popen([str(host), "--start-url", url], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with server.reported:
            if not server.reported.wait_for(lambda: server.reports, timeout=60):
                raise RuntimeError("the page never reported its paint")
            report = server.reports[0]
        tree = process_tree(process.pid)
        return {
            "first paint (ms from launch)": report["timeOrigin"] + report["firstPaint"] - started,
            "load event end (ms from launch)": report["timeOrigin"] + report["loaded"] - started,
            "host RSS (MiB)": memory_kib(process.pid, "VmRSS") / 1024,
            "host + web processes RSS (MiB)": sum(memory_kib(pid, "VmRSS") for pid in tree) / 1024,
            "host + web processes PSS (MiB)": sum(memory_kib(pid, "Pss", "smaps_rollup") for pid in tree) / 1024,
        }
    finally:
        process.terminate()
        process.wait(timeout=30)
        shutil.rmtree(profile, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=7)
    parser.add_argument("--host", type=Path, default=REPO / "build/host/velmor-mail")
    parser.add_argument("--dist", type=Path, default=REPO / "client/dist")
    args = parser.parse_args()

    if not os.environ.get("DISPLAY"):
        xvfb = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"]
        os.execvp("xvfb-run", xvfb + [sys.executable, *sys.argv])
    if not args.host.is_file() or not (args.dist / "index.html").is_file():
        sys.exit(f"need {args.host} and {args.dist}/index.html: run scripts/build first")

    server = ClientServer(args.dist.resolve())
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/app"

    one_run(args.host, server, url)  # warm the disk cache; not counted
    runs = [one_run(args.host, server, url) for _ in range(args.runs)]
    server.shutdown()

    print(f"velmor-mail start-up, {args.runs} runs, fresh profile each, client served on loopback")
    for name in runs[0]:
        values = [run[name] for run in runs]
        print(f"  {name:34} min {min(values):8.1f}  median {statistics.median(values):8.1f}  max {max(values):8.1f}")


if __name__ == "__main__":
    main()
