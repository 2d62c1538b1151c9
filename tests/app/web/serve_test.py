#!/usr/bin/env python3
"""The browser build's server (app/web/serve.py) and the compressed
copies it sends (app/web/precompress.py), over real HTTP on a free
loopback port. Standard library only; brotli's cases need the brotli command.
"""
import email.utils
import gzip
import http.client
import importlib.util
import os
import re
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "app", "web"))
import precompress  # noqa: E402
import serve  # noqa: E402

BROTLI = shutil.which("brotli")


class AcceptEncodingTest(unittest.TestCase):
    def test_codings_a_header_allows(self):
        cases = [
            (None, set()),
            ("", set()),
            ("gzip, deflate, br", {"gzip", "deflate", "br"}),
            ("GZip ; q=0.5", {"gzip"}),
            ("br;q=0, gzip", {"gzip"}),
            ("gzip;q=0", set()),
            ("gzip;q=nonsense", set()),
            ("*", {"br", "gzip"}),
            ("*, br;q=0", {"gzip"}),
            ("*;q=0, gzip", {"gzip"}),
            ("identity", {"identity"}),
        ]
        for header, allowed in cases:
            with self.subTest(header=header):
                self.assertEqual(serve.accepted_encodings(header), allowed)


class ServeTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.top = tempfile.mkdtemp()
        cls.root = os.path.join(cls.top, "site")
        os.makedirs(os.path.join(cls.root, "sub"))
        cls.files = {
            "index.html": b"<!doctype html><title>t</title>" * 40,
            "skyfold.js": b"var Module = {};\n" * 500,
            "skyfold.wasm": b"\0asm\1\0\0\0" + bytes(range(256)) * 40,
            "stale.js": b"// newer than its copy\n" * 50,
            "plain.txt": b"no compressed copy of this one\n",
            "sw.js": b"self.addEventListener('fetch', () => {});\n",
            "manifest.webmanifest": b'{"name": "Skyfold"}\n',
            "icon-192.png": b"\x89PNG\r\n\x1a\n",
            "sub/index.html": b"<p>sub</p>",
        }
        for name, data in cls.files.items():
            with open(os.path.join(cls.root, name), "wb") as f:
                f.write(data)
        with open(os.path.join(cls.top, "secret.txt"), "wb") as f:
            f.write(b"outside the served folder")
        os.symlink(cls.top, os.path.join(cls.root, "out"))
        # Links out hidden where a plain path check would not look: a folder's
        # index and a compressed copy of a real file.
        os.makedirs(os.path.join(cls.root, "linked"))
        os.symlink(os.path.join(cls.top, "secret.txt"), os.path.join(cls.root, "linked", "index.html"))
        with open(os.path.join(cls.root, "leak.js"), "wb") as f:
            f.write(b"// the real script\n")
        for suffix in (".br", ".gz"):
            os.symlink(os.path.join(cls.top, "secret.txt"), os.path.join(cls.root, "leak.js" + suffix))
        later = os.stat(os.path.join(cls.root, "leak.js")).st_mtime + 60
        os.utime(os.path.join(cls.top, "secret.txt"), (later, later))  # not stale: it would be sent
        cls.precompressed = [os.path.join(cls.root, n) for n in ("index.html", "skyfold.js", "skyfold.wasm", "stale.js")]
        with open(os.devnull, "w") as quiet:
            stdout, sys.stdout = sys.stdout, quiet
            try:
                precompress.main(cls.precompressed)
            finally:
                sys.stdout = stdout
        stale = os.path.join(cls.root, "stale.js")
        old = os.stat(stale).st_mtime - 60
        for suffix in (".gz", ".br"):
            if os.path.exists(stale + suffix):
                os.utime(stale + suffix, (old, old))
        serve.Handler.log_message = lambda *args: None
        cls.server = serve.Server(("127.0.0.1", 0), cls.root)
        cls.thread = threading.Thread(target=cls.server.serve_forever, daemon=True)
        cls.thread.start()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()
        shutil.rmtree(cls.top)

    def get(self, path, accept=None, method="GET", extra=None):
        conn = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1], timeout=10)
        headers = {"Accept-Encoding": accept} if accept is not None else {}
        headers.update(extra or {})
        # skip_accept_encoding: http.client would otherwise add its own header.
        conn.putrequest(method, path, skip_accept_encoding=True)
        for name, value in headers.items():
            conn.putheader(name, value)
        conn.endheaders()
        response = conn.getresponse()
        body = response.read()
        conn.close()
        return response, body

    def decoded(self, response, body):
        encoding = response.getheader("Content-Encoding")
        if encoding == "gzip":
            return gzip.decompress(body)
        if encoding == "br":
            return subprocess.run([BROTLI, "-d", "-c"], input=body, stdout=subprocess.PIPE, check=True).stdout
        self.assertIsNone(encoding)
        return body

    def test_each_file_goes_out_in_the_best_coding_the_browser_accepts(self):
        br = "br" if BROTLI else "gzip"
        cases = [
            # path, Accept-Encoding, coding sent, file, type
            ("/skyfold.wasm", "gzip, deflate, br", br, "skyfold.wasm", "application/wasm"),
            ("/skyfold.wasm", "gzip, deflate", "gzip", "skyfold.wasm", "application/wasm"),
            ("/skyfold.wasm", None, None, "skyfold.wasm", "application/wasm"),
            ("/skyfold.wasm", "br;q=0, gzip", "gzip", "skyfold.wasm", "application/wasm"),
            ("/skyfold.wasm", "gzip;q=0", None, "skyfold.wasm", "application/wasm"),
            ("/skyfold.wasm", "*", br, "skyfold.wasm", "application/wasm"),
            ("/skyfold.js", "gzip", "gzip", "skyfold.js", "text/javascript; charset=utf-8"),
            ("/skyfold.js?v=2", "gzip", "gzip", "skyfold.js", "text/javascript; charset=utf-8"),
            ("/", "gzip", "gzip", "index.html", "text/html; charset=utf-8"),
            ("/index.html", None, None, "index.html", "text/html; charset=utf-8"),
            ("/sub/", "gzip", None, "sub/index.html", "text/html; charset=utf-8"),
            ("/plain.txt", "gzip, br", None, "plain.txt", "text/plain; charset=utf-8"),
            ("/stale.js", "gzip, br", None, "stale.js", "text/javascript; charset=utf-8"),
            ("/sw.js", None, None, "sw.js", "text/javascript; charset=utf-8"),
            ("/manifest.webmanifest", None, None, "manifest.webmanifest", "application/manifest+json"),
            ("/icon-192.png", "gzip", None, "icon-192.png", "image/png"),
        ]
        for path, accept, coding, name, kind in cases:
            with self.subTest(path=path, accept=accept):
                response, body = self.get(path, accept)
                self.assertEqual(response.status, 200)
                self.assertEqual(response.getheader("Content-Encoding"), coding)
                self.assertEqual(response.getheader("Content-Type"), kind)
                self.assertEqual(response.getheader("Vary"), "Accept-Encoding")
                self.assertEqual(int(response.getheader("Content-Length")), len(body))
                self.assertEqual(self.decoded(response, body), self.files[name])
                if coding:
                    self.assertLess(len(body), len(self.files[name]))

    def test_head_sends_the_headers_of_get_and_no_body(self):
        get, get_body = self.get("/skyfold.wasm", "gzip")
        head, head_body = self.get("/skyfold.wasm", "gzip", method="HEAD")
        self.assertEqual(head.status, 200)
        self.assertEqual(head_body, b"")
        for name in ("Content-Type", "Content-Encoding", "Content-Length", "Vary"):
            self.assertEqual(head.getheader(name), get.getheader(name), name)
        self.assertEqual(int(head.getheader("Content-Length")), len(get_body))

    def test_a_copy_the_browser_has_is_not_sent_again(self):
        mtime = os.stat(os.path.join(self.root, "skyfold.wasm")).st_mtime
        at = lambda t: email.utils.formatdate(t, usegmt=True)  # noqa: E731
        cases = [
            # If-Modified-Since, other headers, status
            (at(mtime), {}, 304),
            (at(mtime + 3600), {}, 304),
            (at(mtime - 3600), {}, 200),
            ("yesterday", {}, 200),
            ("", {}, 200),
            (at(mtime), {"If-None-Match": '"x"'}, 200),  # a validator we do not make
        ]
        for since, extra, status in cases:
            with self.subTest(since=since, extra=extra):
                response, body = self.get("/skyfold.wasm", "gzip", extra={"If-Modified-Since": since, **extra})
                self.assertEqual(response.status, status)
                self.assertEqual(response.getheader("Vary"), "Accept-Encoding")
                if status == 304:
                    self.assertEqual(body, b"")
                    self.assertIsNone(response.getheader("Content-Encoding"))
                else:
                    self.assertEqual(self.decoded(response, body), self.files["skyfold.wasm"])

    def test_nothing_outside_the_folder_is_sent(self):
        for path in ("/../secret.txt", "/%2e%2e/secret.txt", "/sub/../../secret.txt",
                     "/..%2fsecret.txt", "/out/secret.txt",
                     "/sub/..\\..\\secret.txt", "/missing.js", "/%00"):
            with self.subTest(path=path):
                response, body = self.get(path)
                self.assertEqual(response.status, 404)
                self.assertNotIn(b"outside", body)

    def raw(self, request):
        """The server's whole answer to REQUEST (bytes, sent as they stand);
        b"" when it closed unanswered."""
        with socket.create_connection(("127.0.0.1", self.server.server_address[1]), timeout=10) as s:
            s.sendall(request)
            s.shutdown(socket.SHUT_WR)
            answer = b""
            while chunk := s.recv(65536):
                answer += chunk
        return answer

    def test_hostile_requests_get_a_plain_answer_and_nothing_outside(self):
        far = "Mon, 01 Jan %s 00:00:00 GMT"
        cases = [
            # request, status expected (None: closed unanswered)
            (b"GET /linked/ HTTP/1.1\r\n\r\n", 404),
            (b"GET /leak.js HTTP/1.1\r\nAccept-Encoding: br, gzip\r\n\r\n", 200),
            (("GET /skyfold.wasm HTTP/1.1\r\nIf-Modified-Since: %s\r\n\r\n" % (far % "99999")).encode(), 200),
            (("GET /skyfold.wasm HTTP/1.1\r\nIf-Modified-Since: %s\r\n\r\n" % (far % ("9" * 30))).encode(), 200),
            (b"GET /skyfold.wasm HTTP/1.1\r\nIf-Modified-Since: Mon, 32 Jan 2020 00:00:00 +9999\r\n\r\n", 200),
            (b"GET http://elsewhere/../secret.txt HTTP/1.1\r\n\r\n", 404),
            (b"GET /%2e%2e%2fsecret.txt HTTP/1.1\r\n\r\n", 404),
            (b"GET /out%2fsecret.txt HTTP/1.1\r\n\r\n", 404),
            (b"GET //" + b"x/" * 2000 + b" HTTP/1.1\r\n\r\n", 404),
            (b"GET /" + b"a" * 70000 + b" HTTP/1.1\r\n\r\n", 414),
            (b"GET / HTTP/1.1\r\n" + b"X: y\r\n" * 200 + b"\r\n", 431),
            (b"DELETE /index.html HTTP/1.1\r\n\r\n", 501),
            (b"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 400),
            (b"GET / HTTP/9.9\r\n\r\n", 505),
            (b"\r\n", None),
        ]
        for request, status in cases:
            with self.subTest(request=request[:80]):
                answer = self.raw(request)
                # A request too garbled to name its version gets the bare
                # error page (as HTTP/0.9 has it), which names the code too.
                found = re.match(rb"HTTP/1\.1 (\d{3}) ", answer) or re.search(rb"Error code: (\d{3})", answer)
                self.assertEqual(int(found.group(1)) if found else None, status, answer[:200])
                self.assertNotIn(b"outside the served folder", answer)
        # The server is still there, and serves as before.
        response, body = self.get("/index.html")
        self.assertEqual((response.status, body), (200, self.files["index.html"]))

    def test_a_folder_without_its_slash_is_redirected(self):
        response, _ = self.get("/sub?x=1")
        self.assertEqual(response.status, 301)
        self.assertEqual(response.getheader("Location"), "/sub/?x=1")

    def test_precompressed_copies_are_reproducible(self):
        path = os.path.join(self.root, "skyfold.js")
        with open(path + ".gz", "rb") as f:
            first = f.read()
        with open(os.devnull, "w") as quiet:
            stdout, sys.stdout = sys.stdout, quiet
            try:
                precompress.main([path])
            finally:
                sys.stdout = stdout
        with open(path + ".gz", "rb") as f:
            self.assertEqual(f.read(), first)
        self.assertEqual(gzip.decompress(first), self.files["skyfold.js"])
        self.assertEqual(os.path.exists(path + ".br"), BROTLI is not None)


class SiteTest(unittest.TestCase):
    def test_the_site_holds_the_pages_files_and_nothing_else(self):
        top = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, top)
        build, site = os.path.join(top, "build"), os.path.join(top, "build", "site")
        os.makedirs(os.path.join(site, "old"))
        for name in ("index.html", "index.html.gz", "skyfold.js", "skyfold.js.br", "CMakeCache.txt", "build.ninja"):
            with open(os.path.join(build, name), "w") as f:
                f.write(name)
        os.utime(os.path.join(build, "index.html"), (1e9, 1e9))
        with open(os.path.join(site, "configure.log"), "w") as f:
            f.write("left from before")
        # Loaded by its path: "site" is also a standard module's name.
        found = importlib.util.spec_from_file_location(
            "page_site", os.path.join(HERE, "..", "..", "..", "app", "web", "site.py"))
        page_site = importlib.util.module_from_spec(found)
        found.loader.exec_module(page_site)
        for _ in range(2):  # the second run finds everything in place
            self.assertEqual(page_site.main([site, os.path.join(build, "index.html"), os.path.join(build, "skyfold.js")]), 0)
            self.assertEqual(sorted(os.listdir(site)), ["index.html", "index.html.gz", "skyfold.js", "skyfold.js.br"])
            self.assertEqual(os.stat(os.path.join(site, "index.html")).st_mtime, 1e9)
            with open(os.path.join(site, "skyfold.js.br")) as f:
                self.assertEqual(f.read(), "skyfold.js.br")


class SlowRequestTest(unittest.TestCase):
    """Connections that never finish their request: each is closed at its
    deadline, and no more than the bound are held at once."""

    def setUp(self):
        self.root = tempfile.mkdtemp()
        with open(os.path.join(self.root, "index.html"), "wb") as f:
            f.write(b"<p>here</p>")
        self.server = serve.Server(("127.0.0.1", 0), self.root, max_connections=8, request_seconds=1.0)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()
        self.port = self.server.server_address[1]

    def tearDown(self):
        self.server.shutdown()
        self.server.server_close()
        shutil.rmtree(self.root)

    def closed_within(self, s, seconds):
        s.settimeout(seconds)
        try:
            return s.recv(1024) == b""
        except (socket.timeout, ConnectionResetError):
            return False

    def test_half_sent_requests_are_bounded_and_time_out(self):
        threads = threading.active_count()
        held = []
        for _ in range(40):
            s = socket.create_connection(("127.0.0.1", self.port), timeout=5)
            s.sendall(b"GET /index.html HTTP/1.1\r\nHost: x\r\n")  # never the blank line
            held.append(s)
        time.sleep(0.3)
        self.assertLessEqual(threading.active_count(), threads + 8)
        self.assertLessEqual(self.server.connections, 8)
        started = time.monotonic()
        for s in held:
            self.assertTrue(self.closed_within(s, 5), "a half-sent request was never closed")
            s.close()
        self.assertLess(time.monotonic() - started, 4)
        time.sleep(0.2)
        with socket.create_connection(("127.0.0.1", self.port), timeout=5) as s:
            s.sendall(b"GET /index.html HTTP/1.1\r\nConnection: close\r\n\r\n")
            self.assertTrue(s.recv(1024).startswith(b"HTTP/1.1 200 OK"))

    def test_a_request_that_trickles_in_is_closed_at_its_deadline(self):
        with socket.create_connection(("127.0.0.1", self.port), timeout=5) as s:
            started = time.monotonic()
            closed = False
            for byte in b"GET /index.html HTTP/1.1\r\nX-Slow: " + b"y" * 100:
                try:
                    s.sendall(bytes([byte]))
                except OSError:
                    closed = True
                    break
                s.settimeout(0.2)
                try:
                    if s.recv(1024) == b"":
                        closed = True
                        break
                except socket.timeout:
                    pass
            self.assertTrue(closed, "a request trickling in for 20 s was still read")
            self.assertLess(time.monotonic() - started, 3)

    def test_an_idle_connection_is_closed(self):
        with socket.create_connection(("127.0.0.1", self.port), timeout=5) as s:
            self.assertTrue(self.closed_within(s, 3))


if __name__ == "__main__":
    unittest.main()
