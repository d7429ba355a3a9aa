#!/usr/bin/env node
// Serves the web build on the loopback address.
//   node tools/web/serve.js [DIR] [--port N]
// DIR defaults to build-web. The page's analytics (?analytics=here) are
// answered by /collect here and logged, so nothing leaves the machine.
// Every file has a validator (an ETag of its contents): a browser that has it
// asks again and gets "304 Not Modified" without the body. Text, code and the
// packages go gzipped to a browser that takes it, where that saves anything.
// The page comes with a strict content security policy (no eval; WebAssembly
// allowed), which the game keeps to.
"use strict";
const crypto = require("crypto");
const http = require("http");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
  ".css": "text/css; charset=utf-8", ".svg": "image/svg+xml", ".ico": "image/x-icon",
  ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8",
};
const STRICT_CSP = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; " +
  "img-src 'self' blob: data:; connect-src 'self'; worker-src 'self'; manifest-src 'self'; object-src 'none'; " +
  "base-uri 'none'; frame-ancestors 'none'";

// A file's body, gzipped body (when smaller) and ETag, kept while its size and time stay.
const bodies = new Map();
function body(file, st) {
  const have = bodies.get(file);
  if (have && have.size === st.size && have.mtimeMs === st.mtimeMs) return have;
  const raw = fs.readFileSync(file);
  const tag = `"${crypto.createHash("sha256").update(raw).digest("base64url").slice(0, 27)}"`;
  const ext = path.extname(file);
  let gz = null;
  if (ext !== ".png" && ext !== ".ico") {
    const z = zlib.gzipSync(raw, { level: 9 });
    if (z.length < raw.length * 0.95) gz = z;
  }
  const b = { size: st.size, mtimeMs: st.mtimeMs, raw, gz, tag };
  bodies.set(file, b);
  return b;
}

// Resolves once listening; `hits` collects the analytics queries.
// `csp`: the page's content security policy (default the strict one; "" none).
function startServer(dir, port = 0, { quiet = true, csp = STRICT_CSP } = {}) {
  const root = path.resolve(dir);
  const hits = [];
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, "http://127.0.0.1");
    if (url.pathname === "/collect") {
      hits.push(url.search.slice(1));
      if (!quiet) console.log(`analytics hit: ${url.searchParams.get("cd") || "?"}`);
      res.writeHead(200, { "Content-Type": "image/gif", "Cache-Control": "no-store" });
      res.end();
      return;
    }
    let rel;
    try {
      rel = decodeURIComponent(url.pathname);
    } catch (e) {
      res.writeHead(400).end();
      return;
    }
    if (rel.endsWith("/")) rel += fs.existsSync(path.join(root, "index.html")) ? "index.html" : "dazzle-duo.html";
    const file = path.resolve(root, "." + rel);
    // Only files inside the served folder.
    if (file !== root && !file.startsWith(root + path.sep)) {
      res.writeHead(403).end();
      return;
    }
    fs.stat(file, (err, st) => {
      if (err || !st.isFile()) {
        res.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
        return;
      }
      let b;
      try {
        b = body(file, st);
      } catch (e) {
        res.writeHead(500, { "Content-Type": "text/plain" }).end("cannot read\n");
        return;
      }
      const ext = path.extname(file);
      const headers = {
        "Content-Type": TYPES[ext] || "application/octet-stream",
        // Always asked again, answered with 304 while it is the same.
        "Cache-Control": "no-cache",
        ETag: b.tag,
        Vary: "Accept-Encoding",
      };
      if (ext === ".html" && csp) headers["Content-Security-Policy"] = csp;
      const inm = req.headers["if-none-match"];
      if (inm && inm.split(",").map((t) => t.trim().replace(/^W\//, "")).includes(b.tag)) {
        res.writeHead(304, headers).end();
        return;
      }
      const gzip = b.gz && /\bgzip\b/.test(req.headers["accept-encoding"] || "");
      const data = gzip ? b.gz : b.raw;
      if (gzip) headers["Content-Encoding"] = "gzip";
      headers["Content-Length"] = data.length;
      res.writeHead(200, headers);
      res.end(req.method === "HEAD" ? undefined : data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve({ server, port: server.address().port, hits }));
  });
}

module.exports = { startServer, STRICT_CSP };

if (require.main === module) {
  const args = process.argv.slice(2);
  let dir = "build-web", port = 8080;
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--port") port = Number(args[++i]);
    else dir = args[i];
  }
  if (!fs.existsSync(path.join(dir, "dazzle-duo.html"))) {
    console.error(`serve: ${dir}/dazzle-duo.html is missing (build the web target first)`);
    process.exit(2);
  }
  startServer(dir, port, { quiet: false }).then(({ port: p }) => {
    console.log(`Dazzle Duo is served at http://127.0.0.1:${p}/ (Ctrl+C stops)`);
  }, (e) => {
    console.error(`serve: ${e.message}`);
    process.exit(1);
  });
}
