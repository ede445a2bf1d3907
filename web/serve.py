#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 as a web host would: with the headers that let the game use
threads (cross-origin isolation) and gzip for what compresses (a file.gz beside a file is sent instead of it
to a browser that accepts gzip). Usage: serve.py DIR [--port N] (0: any free port; the address is printed)"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
        '.webmanifest': 'application/manifest+json', '.json': 'application/json', '.txt': 'text/plain',
    }

    def end_headers(self):
        self.send_header('Cross-Origin-Opener-Policy', 'same-origin')
        self.send_header('Cross-Origin-Embedder-Policy', 'require-corp')
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isfile(path) and os.path.isfile(path + '.gz') and 'gzip' in self.headers.get('Accept-Encoding', ''):
            try:
                f = open(path + '.gz', 'rb')
            except OSError:
                return super().send_head()
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(os.fstat(f.fileno()).st_size))
            self.end_headers()
            return f
        return super().send_head()

    def log_message(self, fmt, *args):
        if os.environ.get('FINMERRY_SERVE_LOG'):
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('dir')
    parser.add_argument('--port', type=int, default=8080)
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.dir)
    server = http.server.ThreadingHTTPServer(('127.0.0.1', args.port), handler)
    print(f'http://127.0.0.1:{server.server_address[1]}/', flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        sys.exit(0)


if __name__ == '__main__':
    main()
