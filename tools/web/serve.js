#!/usr/bin/env node
// Serves the web build on the loopback address.
//   node tools/web/serve.js [DIR] [--port N]
// DIR defaults to build-web. The page's analytics (?analytics=here) are
// answered by /collect here and logged, so nothing leaves the machine.
// Every file has a validator (an ETag of its contents): a browser that has it
// asks again and gets "304 Not Modified" without the body. Text, code and the
// packages go gzipped to a browser that takes it, where that saves anything,
// or as brotli where the build laid the file's brotli form beside it (X.br,
// as pack.py does) and the browser takes that.
// The page comes with a strict content security policy (no eval; WebAssembly
// allowed), which the game keeps to. A range request ("Range: bytes=N-", with
// or without If-Range) gets the rest of the file as it is (not gzipped), so a
// download cut short can go on from where it stopped.
// For the tests, `faults` makes the network fail as a phone's does: each
// entry { match: RegExp of the path, after: bytes, kind: "stall" | "cut",
// times: n } sends the first `after` bytes of the next n matching answers,
// then stops sending and holds the connection open ("stall") or drops it
// ("cut").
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
  // The build's brotli form, if it is of this file (made after it).
  let br = null;
  try {
    const bst = fs.statSync(file + ".br");
    if (bst.isFile() && bst.mtimeMs >= st.mtimeMs && bst.size > 0) br = fs.readFileSync(file + ".br");
  } catch (e) { /* none */ }
  const b = { size: st.size, mtimeMs: st.mtimeMs, raw, gz, br, tag };
  bodies.set(file, b);
  return b;
}

// Resolves once listening; `hits` collects the analytics queries.
// `csp`: the page's content security policy (default the strict one; "" none).
function startServer(dir, port = 0, { quiet = true, csp = STRICT_CSP, faults = [] } = {}) {
  const root = path.resolve(dir);
  const hits = [];
  const held = new Set();  // stalled answers (end them before closing the server)
  // Sends `data`, or only its start when a fault is due for `rel`.
  const send = (rel, res, data) => {
    const f = faults.find((x) => x.times > 0 && x.match.test(rel));
    if (!f || !data || data.length <= f.after) {
      res.end(data);
      return;
    }
    --f.times;
    res.write(data.subarray(0, f.after));
    if (f.kind === "cut") {
      setTimeout(() => res.socket && res.socket.destroy(), 100);
    } else {
      held.add(res);
      res.on("close", () => held.delete(res));
    }
  };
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
      const range = /^bytes=(\d+)-$/.exec(req.headers.range || "");
      const ifRange = req.headers["if-range"];
      if (range && (!ifRange || ifRange === b.tag)) {
        const from = Number(range[1]);
        if (from >= b.raw.length) {
          res.writeHead(416, { "Content-Range": `bytes */${b.raw.length}` }).end();
          return;
        }
        headers["Content-Range"] = `bytes ${from}-${b.raw.length - 1}/${b.raw.length}`;
        headers["Content-Length"] = b.raw.length - from;
        res.writeHead(206, headers);
        send(rel, res, req.method === "HEAD" ? undefined : b.raw.subarray(from));
        return;
      }
      const accepts = req.headers["accept-encoding"] || "";
      const br = b.br && /\bbr\b/.test(accepts);
      const gzip = !br && b.gz && /\bgzip\b/.test(accepts);
      const data = br ? b.br : gzip ? b.gz : b.raw;
      if (br) headers["Content-Encoding"] = "br";
      else if (gzip) headers["Content-Encoding"] = "gzip";
      else headers["Accept-Ranges"] = "bytes";
      headers["Content-Length"] = data.length;
      res.writeHead(200, headers);
      send(rel, res, req.method === "HEAD" ? undefined : data);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve({ server, port: server.address().port, hits, held }));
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
