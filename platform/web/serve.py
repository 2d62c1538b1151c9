#!/usr/bin/env python3
"""The browser build's server, for `./run web` and the browser test: serves
one folder, sending the compressed copies the build made beside each file
(FILE.br, FILE.gz) to a browser that accepts them. Standard library only.

    serve.py [--lan | --bind ADDRESS] [--port PORT] FOLDER

Listens on 127.0.0.1 unless --lan (every interface, for a phone on the same
network) or --bind says otherwise; --port 0 takes any free port. Prints one
line, "serving FOLDER at http://ADDRESS:PORT/ (Ctrl-C stops)", once it
listens. Nothing
outside FOLDER is ever sent: not through "..", not through a link.
"""
import argparse
import email.utils
import http.server
import os
import posixpath
import shutil
import sys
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
        root = self.server.root
        full = os.path.realpath(os.path.join(root, *parts))
        if full != root and not full.startswith(root + os.sep):
            return None  # a link leading out of the folder
        return full

    def send(self, body):
        full = self.resolve()
        if full is None:
            return self.fail(404)
        if os.path.isdir(full):
            asked = urllib.parse.urlsplit(self.path)
            if not asked.path.endswith("/"):
                query = "?" + asked.query if asked.query else ""
                return self.fail(301, {"Location": asked.path + "/" + query})
            full = os.path.join(full, "index.html")
        if not os.path.isfile(full):
            return self.fail(404)

        stat = os.stat(full)
        sent, encoding = full, None
        allowed = accepted_encodings(self.headers.get("Accept-Encoding"))
        for name, suffix in ENCODINGS:
            copy = full + suffix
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
        except (TypeError, ValueError, IndexError):
            return False
        if since is None or since.tzinfo is None:
            return False
        return int(mtime) <= since.timestamp()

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

    def __init__(self, address, root):
        self.root = os.path.realpath(root)
        super().__init__(address, Handler)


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
