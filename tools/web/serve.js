#!/usr/bin/env node
// Serves the web build on the loopback address.
//   node tools/web/serve.js [DIR] [--port N]
// DIR defaults to build-web. The page's analytics (?analytics=here) are
// answered by /collect here and logged, so nothing leaves the machine.
"use strict";
const http = require("http");
const fs = require("fs");
const path = require("path");

const TYPES = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
  ".data": "application/octet-stream", ".png": "image/png", ".json": "application/json",
};

// Resolves once listening; `hits` collects the analytics queries.
function startServer(dir, port = 0, { quiet = true } = {}) {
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
    let rel = decodeURIComponent(url.pathname);
    if (rel === "/") rel = "/dazzle-duo.html";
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
      res.writeHead(200, {
        "Content-Type": TYPES[path.extname(file)] || "application/octet-stream",
        "Content-Length": st.size,
        "Cache-Control": "no-cache",
      });
      fs.createReadStream(file).pipe(res);
    });
  });
  return new Promise((resolve, reject) => {
    server.once("error", reject);
    server.listen(port, "127.0.0.1", () => resolve({ server, port: server.address().port, hits }));
  });
}

module.exports = { startServer };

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
    console.log(`Dazzle Duo is served at http://127.0.0.1:${p}/dazzle-duo.html (Ctrl+C stops)`);
  }, (e) => {
    console.error(`serve: ${e.message}`);
    process.exit(1);
  });
}
