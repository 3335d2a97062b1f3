#!/usr/bin/env python3
"""Desktop host start-up: time from launch to the client page's first paint, and memory once loaded.

Serves the client's release build on loopback, starts velmor-mail on it with a fresh profile for
each run, and prints min/median/max over the runs for each page measured:

- "sign-in": the signed-out start page;
- "mailbox": a signed-in account's inbox holding a few dozen messages, measured once the message
  list shows. The real mail service runs behind this server (the page's /v1 requests go to it), the
  account is made over its API, and its session is put into the page's storage before the client
  starts, as the client itself keeps it.

The served page carries small extra scripts: one reports the page's timings back to this server,
one (mailbox only) stores the session; nothing else differs from the release page. Memory is read a
moment after that report: the host process on its own and the web view's processes (every process
below it) apart,
as RSS (what is resident, shared library pages included), private (pages no other process maps) and PSS (shared pages split between the
processes that map them). Memory figures hold steady on a busy machine; the timings do not. Runs
itself under xvfb-run when there is no display. The mailbox page needs the mail service binary and
Python's cryptography package (for the account's key pair and stored phrase).

    bench/host/startup.py [--runs 7] [--pages sign-in,mailbox] [--host build/host/velmor-mail]
                          [--dist client/dist] [--server build/server/velmor-server] [--json]
"""

import argparse
import hashlib
import http.client
import http.server
import json
import os
import re
import secrets
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]

# Posts the first contentful paint, the load event end and the moment the page is ready (READY_TEST
# holds), all relative to the page's time origin, once all are known.
REPORTER = """<script>
(() => {
  const sent = { paint: null, load: null, ready: null };
  const send = () => {
    if (sent.paint === null || sent.load === null || sent.ready === null) return;
    fetch('/bench-report', { method: 'POST', body: JSON.stringify({
      timeOrigin: performance.timeOrigin, firstPaint: sent.paint, loaded: sent.load, ready: sent.ready }) });
  };
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) {
      if (entry.name === 'first-contentful-paint') { sent.paint = entry.startTime; send(); }
    }
  }).observe({ type: 'paint', buffered: true });
  addEventListener('load', () => setTimeout(() => {
    sent.load = performance.getEntriesByType('navigation')[0].loadEventEnd; send();
  }, 0));
  const poll = setInterval(() => {
    if (!(READY_TEST)) return;
    clearInterval(poll);
    requestAnimationFrame(() => { sent.ready = performance.now(); send(); });
  }, 50);
})();
</script>"""

# Puts a session into the page's storage under the keys the client reads at start.
SESSION = """<script>
for (const [key, value] of Object.entries(SESSION_VALUES)) localStorage.setItem(key, value);
</script>"""

# Seconds between the page's report and reading memory: lets the work the report started settle.
SETTLE_SECONDS = 2

# The client's phrase salt (its built-in default) and the service's mail domain.
PHRASE_SALT = b"$2a$10$VelmorMailPhraseSalt0u"
MAIL_DOMAIN = "velmor.test"

MAILBOX_MESSAGES = 40


class Page:
    """One page to measure: its route, the scripts put before the client's, and its ready test."""

    def __init__(self, name, route, ready_test, session=None):
        self.name = name
        self.route = route
        scripts = SESSION.replace("SESSION_VALUES", json.dumps(session)) if session else ""
        self.head = (scripts + REPORTER.replace("READY_TEST", ready_test)).encode()


class ClientServer(http.server.ThreadingHTTPServer):
    """The client build, its page carrying the current Page's scripts; /v1 goes to the service."""

    def __init__(self, dist, service):
        self.dist = dist
        self.service = service
        self.page = None
        self.reports = []
        self.reported = threading.Condition()
        super().__init__(("127.0.0.1", 0), ClientHandler)


class ClientHandler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, **kwargs):
        super().__init__(*args, directory=str(args[2].dist), **kwargs)

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path.startswith("/v1/"):
            return self.forward()
        path = self.path.split("?", 1)[0]
        if path.startswith("/app"):
            path = path[len("/app"):] or "/"
        file = (self.server.dist / path.lstrip("/")).resolve()
        if path != "/" and file.is_file() and self.server.dist in file.parents:
            self.path = path
            return super().do_GET()
        # Every route gets the page, with the current page's scripts.
        page = (self.server.dist / "index.html").read_bytes().replace(b"</head>", self.server.page.head + b"</head>", 1)
        self.send_response(200)
        self.send_header("Content-Type", "text/html")
        self.send_header("Content-Length", str(len(page)))
        self.end_headers()
        self.wfile.write(page)

    def do_POST(self):
        if self.path.startswith("/v1/"):
            return self.forward()
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        self.send_response(204)
        self.end_headers()
        with self.server.reported:
            self.server.reports.append(json.loads(body))
            self.server.reported.notify_all()

    do_PUT = do_PATCH = do_DELETE = lambda self: self.forward()

    def forward(self):
        """Hands a /v1 request to the mail service and its answer back."""
        if self.server.service is None:
            self.send_error(502, "no mail service")
            return
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        headers = {name: value for name, value in self.headers.items()
                   if name.lower() in ("authorization", "content-type", "accept")}
        connection = http.client.HTTPConnection(self.server.service.host, self.server.service.port, timeout=30)
        try:
            connection.request(self.command, self.path, body=body or None, headers=headers)
            answer = connection.getresponse()
            payload = answer.read()
        finally:
            connection.close()
        self.send_response(answer.status)
        for name, value in answer.getheaders():
            if name.lower() in ("content-type", "cache-control"):
                self.send_header(name, value)
        self.send_header("Content-Length", str(len(payload)))
        self.end_headers()
        self.wfile.write(payload)


class MailService:
    """The real mail service on a free loopback port with a data directory of its own."""

    def __init__(self, binary, dist):
        self.data_dir = Path(tempfile.mkdtemp(prefix="velmor-bench-service-"))
        self.process = subprocess.Popen(
            [str(binary), "--listen", "127.0.0.1:0", "--data-dir", str(self.data_dir), "--client-dir", str(dist)],
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        line = self.process.stdout.readline()
        match = re.search(r"listening on http://([\d.]+):(\d+)", line)
        if not match:
            self.stop()
            sys.exit(f"the mail service did not start: {line!r}")
        self.host, self.port = match.group(1), int(match.group(2))

    def call(self, method, path, body=None, token=None):
        headers = {"Content-Type": "application/json"} if body is not None else {}
        if token:
            headers["Authorization"] = f"Bearer {token}"
        connection = http.client.HTTPConnection(self.host, self.port, timeout=30)
        try:
            connection.request(method, f"/v1{path}", body=json.dumps(body) if body is not None else None,
                               headers=headers)
            answer = connection.getresponse()
            text = answer.read().decode()
        finally:
            connection.close()
        if answer.status >= 300:
            raise RuntimeError(f"{method} {path} answered {answer.status}: {text}")
        return json.loads(text) if text else None

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=30)
        shutil.rmtree(self.data_dir, ignore_errors=True)


def create_account(service):
    """Signs a new account up and in; returns its address and the session the client would keep.

    The key pair is a fresh secp256k1 pair and the stored phrase a stand-in encrypted the client's
    way under the account's password: the mailbox page never derives keys from it.
    """
    from cryptography.hazmat.primitives import hashes, padding, serialization
    from cryptography.hazmat.primitives.asymmetric import ec
    from cryptography.hazmat.primitives.ciphers import Cipher, algorithms, modes
    from cryptography.hazmat.primitives.kdf.pbkdf2 import PBKDF2HMAC

    username = "bench" + secrets.token_hex(6)
    password = "pw-" + secrets.token_hex(12)
    public_key = ec.generate_private_key(ec.SECP256K1()).public_key().public_bytes(
        serialization.Encoding.X962, serialization.PublicFormat.CompressedPoint)
    phrase_key = PBKDF2HMAC(hashes.SHA256(), 32, PHRASE_SALT, 1000).derive(password.encode()).hex()
    iv = secrets.token_bytes(16)
    padder = padding.PKCS7(128).padder()
    plaintext = padder.update(b"bench stand-in phrase") + padder.finalize()
    encryptor = Cipher(algorithms.AES(phrase_key[:32].encode()), modes.CBC(iv)).encryptor()
    encrypted_phrase = iv.hex() + ":" + (encryptor.update(plaintext) + encryptor.finalize()).hex()
    password_hash = hashlib.sha256(password.encode()).hexdigest()

    service.call("POST", "/auth/sign-up", {
        "name": "Bench User", "password": password_hash, "username": username,
        "encryptedSeedPhrase": encrypted_phrase, "publicKey": "0x" + public_key.hex(), "captcha": ""})
    session = service.call("POST", "/auth/sign-in", {"username": username, "password": password_hash})
    return f"{username}@{MAIL_DOMAIN}", {
        "velmor-token": session["accessToken"],
        "velmor-phrases": session["encryptedSeedPhrase"],
        "velmor-session-id": session["sessionId"],
    }


def mailbox_page(service):
    """A signed-in inbox with MAILBOX_MESSAGES plain messages from another account."""
    sender_address, sender = create_account(service)
    reader_address, reader = create_account(service)
    for index in range(MAILBOX_MESSAGES):
        service.call("POST", "/messages/submit", token=sender["velmor-token"], body={
            "from": {"address": sender_address, "name": "Bench Sender"},
            "to": [{"address": reader_address, "name": "Bench User"}], "cc": [], "bcc": [],
            "subject": f"Bench message {index}", "html": f"<p>Body of bench message {index}</p>",
            "attachments": [], "captcha": ""})
    rows = 'document.querySelectorAll(\'ul[aria-label="Messages"] > li[data-message]\').length > 0'
    return Page("mailbox", "/app/mailbox/inbox", rows, session=reader)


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


def memory_kib(pid, field, file="smaps_rollup"):
    try:
        for line in (Path("/proc") / str(pid) / file).read_text().splitlines():
            if line.startswith(field + ":"):
                return int(line.split()[1])
    except OSError:
        pass
    return 0


def one_run(host, server, page):
    profile = Path(tempfile.mkdtemp(prefix="velmor-bench-"))
    env = dict(os.environ, HOME=str(profile), XDG_DATA_HOME=str(profile / "data"),
               XDG_CONFIG_HOME=str(profile / "config"), XDG_CACHE_HOME=str(profile / "cache"),
               NO_AT_BRIDGE="1", GSETTINGS_BACKEND="memory")
    url = f"http://127.0.0.1:{server.server_address[1]}{page.route}"
    with server.reported:
        server.page = page
        server.reports.clear()
    started = time.time() * 1000
    process = subprocess.Popen([str(host), "--start-url", url], env=env,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        with server.reported:
            if not server.reported.wait_for(lambda: server.reports, timeout=90):
                raise RuntimeError(f"the {page.name} page never reported")
            report = server.reports[0]
        time.sleep(SETTLE_SECONDS)
        web = process_tree(process.pid)[1:]
        since_launch = lambda moment: report["timeOrigin"] + report[moment] - started
        return {
            "first paint (ms from launch)": since_launch("firstPaint"),
            "load event end (ms from launch)": since_launch("loaded"),
            "page ready (ms from launch)": since_launch("ready"),
            "host RSS (MiB)": memory_kib(process.pid, "Rss") / 1024,
            "host PSS (MiB)": memory_kib(process.pid, "Pss") / 1024,
            "host private (MiB)": (memory_kib(process.pid, "Private_Clean")
                                   + memory_kib(process.pid, "Private_Dirty")) / 1024,
            "web view processes RSS (MiB)": sum(memory_kib(pid, "Rss") for pid in web) / 1024,
            "web view processes PSS (MiB)": sum(memory_kib(pid, "Pss") for pid in web) / 1024,
            "web view processes (count)": len(web),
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
    parser.add_argument("--server", type=Path, default=REPO / "build/server/velmor-server")
    parser.add_argument("--pages", default="sign-in,mailbox", help="comma-separated: sign-in, mailbox")
    parser.add_argument("--json", action="store_true", help="print the figures as JSON")
    args = parser.parse_args()
    pages = args.pages.split(",")
    if not set(pages) <= {"sign-in", "mailbox"}:
        parser.error("--pages takes sign-in and mailbox")

    if not os.environ.get("DISPLAY"):
        xvfb = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"]
        os.execvp("xvfb-run", xvfb + [sys.executable, *sys.argv])
    needed = [args.host, args.dist / "index.html"] + ([args.server] if "mailbox" in pages else [])
    missing = [str(path) for path in needed if not path.is_file()]
    if missing:
        sys.exit(f"need {', '.join(missing)}: run scripts/build first")

    service = MailService(args.server, args.dist.resolve()) if "mailbox" in pages else None
    server = ClientServer(args.dist.resolve(), service)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        measured = []
        for name in pages:
            page = mailbox_page(service) if name == "mailbox" else Page("sign-in", "/app", "document.querySelector('form')")
            one_run(args.host, server, page)  # warm the disk cache; not counted
            measured.append((page, [one_run(args.host, server, page) for _ in range(args.runs)]))
    finally:
        server.shutdown()
        if service:
            service.stop()

    if args.json:
        print(json.dumps({"runs": args.runs, "pages": {
            page.name: {name: {"min": min(values), "median": statistics.median(values), "max": max(values)}
                        for name in runs[0] for values in [[run[name] for run in runs]]}
            for page, runs in measured}}, indent=2))
        return
    print(f"velmor-mail start-up, {args.runs} runs per page, fresh profile each, client served on loopback")
    for page, runs in measured:
        print(f"{page.name} page ({page.route})")
        for name in runs[0]:
            values = [run[name] for run in runs]
            print(f"  {name:34} min {min(values):8.1f}  median {statistics.median(values):8.1f}  max {max(values):8.1f}")


if __name__ == "__main__":
    main()
