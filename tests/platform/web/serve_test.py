#!/usr/bin/env python3
"""The browser build's server (platform/web/serve.py) and the compressed
copies it sends (platform/web/precompress.py), over real HTTP on a free
loopback port. Standard library only; brotli's cases need the brotli command.
"""
import email.utils
import gzip
import http.client
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "platform", "web"))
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


if __name__ == "__main__":
    unittest.main()
