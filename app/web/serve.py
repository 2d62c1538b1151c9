#!/usr/bin/env python3
"""The browser build's server, for `./run web` and the browser test: serves
one folder, sending the compressed copies the build made beside each file
(FILE.br, FILE.gz) to a browser that accepts them. Standard library only.

    serve.py [--lan | --bind ADDRESS] [--port PORT] FOLDER

Listens on 127.0.0.1 unless --lan (every interface, for a phone on the same
network) or --bind says otherwise; --port 0 takes any free port. Prints one
line, "serving FOLDER at http://ADDRESS:PORT/ (Ctrl-C stops)", once it
listens. Nothing
outside FOLDER is ever sent: not through "..", not through a link, not as a
compressed copy that links out. FOLDER should hold the page's files and
nothing else (the web build makes one: build-web/site/).

A request has REQUEST_SECONDS from the moment its connection waits for it
until its headers are in, and at most MAX_CONNECTIONS are served at once (a
connection beyond them is closed unanswered), so half-sent requests cannot
pile up threads.
"""
import argparse
import email.utils
import http.server
import os
import posixpath
import shutil
import socket
import sys
import threading
import time
import urllib.parse

# The types the page is made of; wasm must be application/wasm, or the
# browser cannot compile it while it downloads.
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".css": "text/css; charset=utf-8",
    ".txt": "text/plain; charset=utf-8",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".ico": "image/x-icon",
    ".data": "application/octet-stream",
}

# A browser opens about six connections to a page; a few tabs and the test's
# browser fit with room to spare.
MAX_CONNECTIONS = 64
# Time to send a whole request (line and headers) once the connection waits
# for it, and to take each part of a response.
REQUEST_SECONDS = 10.0

# Best first: brotli packs the module about a fifth tighter than gzip.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted_encodings(header):
    """The content codings an Accept-Encoding header allows (q above 0)."""
    allowed, refused, star = set(), set(), None
    for part in (header or "").split(","):
        fields = part.strip().split(";")
        coding = fields[0].strip().lower()
        if not coding:
            continue
        q = 1.0
        for param in fields[1:]:
            name, _, value = param.strip().partition("=")
            if name.strip().lower() == "q":
                try:
                    q = float(value)
                except ValueError:
                    q = 0.0
        if coding == "*":
            star = q > 0
        elif q > 0:
            allowed.add(coding)
        else:
            refused.add(coding)
    if star:
        allowed |= {name for name, _ in ENCODINGS} - refused
    return allowed


class Handler(http.server.BaseHTTPRequestHandler):
    server_version = "skyfold-serve"
    protocol_version = "HTTP/1.1"

    def setup(self):
        self.timeout = self.server.request_seconds
        super().setup()

    def handle_one_request(self):
        # The server's reaper closes a connection whose request is not in by
        # the deadline, however slowly its bytes trickle in.
        self.server.watch(self, time.monotonic() + self.server.request_seconds)
        try:
            super().handle_one_request()
        finally:
            self.server.watch(self, None)

    def parse_request(self):
        ok = super().parse_request()
        self.server.watch(self, None)  # the headers are in: the rest is ours to send
        return ok

    def do_GET(self):
        self.send(body=True)

    def do_HEAD(self):
        self.send(body=False)

    def resolve(self):
        """The file asked for, inside the served folder; None when it is not."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if "\0" in path or "\\" in path:
            return None
        parts = [p for p in path.split("/") if p not in ("", ".")]
        if ".." in parts:
            return None
        return self.server.inside(os.path.join(self.server.root, *parts))

    def send(self, body):
        full = self.resolve()
        if full is None:
            return self.fail(404)
        if os.path.isdir(full):
            asked = urllib.parse.urlsplit(self.path)
            if not asked.path.endswith("/"):
                query = "?" + asked.query if asked.query else ""
                return self.fail(301, {"Location": asked.path + "/" + query})
            full = self.server.inside(os.path.join(full, "index.html"))
        if full is None or not os.path.isfile(full):
            return self.fail(404)

        stat = os.stat(full)
        sent, encoding = full, None
        allowed = accepted_encodings(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            # Resolved like the file itself: a copy may be a link leading out.
            copy = self.server.inside(full + suffix)
            if copy is None:
                continue
            # A copy older than its file is stale (a build that stopped
            # half way); the plain file is right, if bigger.
            if name in allowed and os.path.isfile(copy) and os.stat(copy).st_mtime >= stat.st_mtime:
                sent, encoding = copy, name
                break
        kind = TYPES.get(os.path.splitext(full)[1].lower(), "application/octet-stream")
        if self.unchanged_since(stat.st_mtime):
            # The browser's copy is current (every load asks again): no body.
            self.send_response(304)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        try:
            f = open(sent, "rb")
        except OSError:
            return self.fail(404)
        with f:
            size = os.fstat(f.fileno()).st_size
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(size))
            if encoding:
                self.send_header("Content-Encoding", encoding)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
            # A development server: every load asks again, so a rebuild shows at once.
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            if body:
                shutil.copyfileobj(f, self.wfile)

    def unchanged_since(self, mtime):
        """True when If-Modified-Since names the file's time or later (a
        header that does not parse counts as absent)."""
        header = self.headers.get("If-Modified-Since")
        if not header or self.headers.get("If-None-Match"):
            return False
        try:
            since = email.utils.parsedate_to_datetime(header)
            if since is None or since.tzinfo is None:
                return False
            return int(mtime) <= since.timestamp()
        except (TypeError, ValueError, IndexError, OverflowError):
            return False  # a date that cannot be a time (year 99999) is no date

    def fail(self, code, headers=None):
        text = f"{code} {http.HTTPStatus(code).phrase}\n".encode()
        self.send_response(code)
        for name, value in (headers or {}).items():
            self.send_header(name, value)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(text)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(text)


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    request_queue_size = MAX_CONNECTIONS

    def __init__(self, address, root, max_connections=MAX_CONNECTIONS, request_seconds=REQUEST_SECONDS):
        self.root = os.path.realpath(root)
        self.max_connections = max_connections
        self.request_seconds = request_seconds
        self.lock = threading.Lock()
        self.connections = 0
        self.deadlines = {}  # handler: when its request must be in
        super().__init__(address, Handler)
        self.closing = threading.Event()
        self.reaper = threading.Thread(target=self.reap, daemon=True)
        self.reaper.start()

    def server_close(self):
        self.closing.set()
        super().server_close()

    def inside(self, path):
        """PATH resolved through every link, or None when that leads outside the folder."""
        full = os.path.realpath(path)
        if full != self.root and not full.startswith(self.root + os.sep):
            return None
        return full

    def process_request(self, request, client_address):
        with self.lock:
            full = self.connections >= self.max_connections
            if not full:
                self.connections += 1
        if full:
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, client_address)
        except BaseException:
            with self.lock:
                self.connections -= 1
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            with self.lock:
                self.connections -= 1

    def handle_error(self, request, client_address):
        if isinstance(sys.exc_info()[1], OSError):
            return  # a peer gone or timed out: nothing to tell
        super().handle_error(request, client_address)

    def watch(self, handler, deadline):
        with self.lock:
            if deadline is None:
                self.deadlines.pop(handler, None)
            else:
                self.deadlines[handler] = deadline

    def reap(self):
        while not self.closing.wait(min(0.5, self.request_seconds / 4)):
            now = time.monotonic()
            with self.lock:
                late = [h for h, deadline in self.deadlines.items() if deadline <= now]
                for handler in late:
                    del self.deadlines[handler]
            for handler in late:
                try:
                    handler.connection.shutdown(socket.SHUT_RDWR)
                except OSError:
                    pass  # closed meanwhile


def main(argv):
    parser = argparse.ArgumentParser(description="Serves the browser build, compressed.")
    parser.add_argument("folder")
    where = parser.add_mutually_exclusive_group()
    where.add_argument("--lan", action="store_true", help="listen on every interface")
    where.add_argument("--bind", default="127.0.0.1", help="address to listen on (127.0.0.1)")
    parser.add_argument("--port", type=int, default=8080, help="port (0: any free one)")
    args = parser.parse_args(argv)
    if not os.path.isdir(args.folder):
        parser.error(f"no folder {args.folder}")
    address = "0.0.0.0" if args.lan else args.bind
    server = Server((address, args.port), args.folder)
    print(f"serving {args.folder} at http://{address}:{server.server_address[1]}/ (Ctrl-C stops)",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
