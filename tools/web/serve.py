#!/usr/bin/env python3
"""Serves the page (build-web/) on 127.0.0.1 only, compressed as a real static host would.

    python3 tools/web/serve.py [build-web] [port]      # then open http://127.0.0.1:8000/

Each file goes out gzip-compressed to a browser that accepts it (compressed once, kept while the
file is unchanged); nothing listens beyond this machine."""
import gzip
import http.server
import os
import sys

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build-web")
PORT = int(sys.argv[2]) if len(sys.argv) > 2 else 8000
TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
         ".data": "application/octet-stream", ".png": "image/png", ".ogg": "audio/ogg", ".json": "application/json"}
_packed = {}


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        self.answer(True)

    def do_HEAD(self):
        self.answer(False)

    def answer(self, body):
        path = self.path.split("?", 1)[0].split("#", 1)[0]
        if path.endswith("/"):
            path += "index.html"
        file = os.path.realpath(os.path.join(ROOT, path.lstrip("/")))
        if not file.startswith(ROOT + os.sep) or not os.path.isfile(file):
            self.send_error(404)
            return
        stamp = os.stat(file).st_mtime_ns
        data = open(file, "rb").read()
        gz = "gzip" in self.headers.get("Accept-Encoding", "")
        if gz:
            key = (file, stamp)
            if key not in _packed:
                _packed[key] = gzip.compress(data, 9)
            data = _packed[key]
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(file)[1], "application/octet-stream"))
        if gz:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        if body:
            self.wfile.write(data)


if __name__ == "__main__":
    server = http.server.ThreadingHTTPServer(("127.0.0.1", PORT), Handler)
    print(f"serving {ROOT} at http://127.0.0.1:{PORT}/ (gzip)")
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
