// Headless Chromium driven through its DevTools port (on 127.0.0.1): a small
// WebSocket client of our own (node 18 has none built in), the DevTools
// protocol's commands and events, the page's console lines.
"use strict";
const { spawn, execFileSync } = require("child_process");
const crypto = require("crypto");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

// $DAZZLE_CHROMIUM, else chromium (or chromium-browser) on PATH.
function findChromium() {
  if (process.env.DAZZLE_CHROMIUM) return process.env.DAZZLE_CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    for (const dir of (process.env.PATH || "").split(path.delimiter)) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) { /* next */ }
    }
  }
  throw new Error("chromium not found: install Debian's chromium or set DAZZLE_CHROMIUM");
}

class WebSocketClient {
  constructor(socket, head) {
    this.socket = socket;
    this.buf = head && head.length ? Buffer.from(head) : Buffer.alloc(0);
    this.onmessage = () => {};
    this.onclose = () => {};
    socket.on("data", (d) => { this.buf = Buffer.concat([this.buf, d]); this.parse(); });
    socket.on("close", () => this.onclose());
    socket.on("error", () => this.onclose());
    this.parts = [];
    this.parse();
  }

  static connect(url) {
    return new Promise((resolve, reject) => {
      const u = new URL(url);
      const req = http.request({
        host: u.hostname, port: u.port, path: u.pathname + u.search,
        headers: {
          Connection: "Upgrade", Upgrade: "websocket", "Sec-WebSocket-Version": "13",
          "Sec-WebSocket-Key": crypto.randomBytes(16).toString("base64"),
        },
      });
      req.on("upgrade", (res, socket, head) => resolve(new WebSocketClient(socket, head)));
      req.on("response", (res) => reject(new Error(`no WebSocket upgrade: HTTP ${res.statusCode}`)));
      req.on("error", reject);
      req.end();
    });
  }

  send(text) {
    const payload = Buffer.from(text, "utf8");
    const n = payload.length;
    const head = n < 126 ? Buffer.alloc(2) : n < 65536 ? Buffer.alloc(4) : Buffer.alloc(10);
    head[0] = 0x81;  // final frame, text
    if (n < 126) head[1] = 0x80 | n;
    else if (n < 65536) { head[1] = 0x80 | 126; head.writeUInt16BE(n, 2); }
    else { head[1] = 0x80 | 127; head.writeBigUInt64BE(BigInt(n), 2); }
    // A client masks every frame.
    const mask = crypto.randomBytes(4);
    for (let i = 0; i < n; ++i) payload[i] ^= mask[i & 3];
    this.socket.write(Buffer.concat([head, mask, payload]));
  }

  parse() {
    for (;;) {
      const b = this.buf;
      if (b.length < 2) return;
      let len = b[1] & 0x7f, off = 2;
      if (len === 126) { if (b.length < 4) return; len = b.readUInt16BE(2); off = 4; }
      else if (len === 127) { if (b.length < 10) return; len = Number(b.readBigUInt64BE(2)); off = 10; }
      const masked = (b[1] & 0x80) !== 0;
      if (masked) off += 4;
      if (b.length < off + len) return;
      const data = Buffer.from(b.subarray(off, off + len));
      if (masked) for (let i = 0; i < len; ++i) data[i] ^= b[off - 4 + (i & 3)];
      this.buf = b.subarray(off + len);
      const opcode = b[0] & 0x0f, fin = (b[0] & 0x80) !== 0;
      if (opcode === 0x8) { this.socket.end(); return; }
      if (opcode === 0x9 || opcode === 0xa) continue;  // ping, pong
      this.parts.push(data);
      if (fin) {
        const text = Buffer.concat(this.parts).toString("utf8");
        this.parts = [];
        this.onmessage(text);
      }
    }
  }

  close() { this.socket.destroy(); }
}

class Browser {
  // Starts headless Chromium with its own profile folder (kept across
  // reloads, so the page's storage is too).
  // `autoplay`: sound may start before the first touch (no real user is there).
  static async launch({ width = 1024, height = 768, profile, autoplay = true, extraArgs = [] } = {}) {
    const userDir = profile || fs.mkdtempSync(path.join(os.tmpdir(), "dazzle-chromium-"));
    const args = [
      "--headless=new", `--user-data-dir=${userDir}`, "--remote-debugging-address=127.0.0.1",
      "--remote-debugging-port=0", `--window-size=${width},${height}`,
      // WebGL on the software rasteriser; sound without a gesture (the tests are headless).
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
      ...(autoplay ? ["--autoplay-policy=no-user-gesture-required"] : []),
      "--no-first-run", "--no-default-browser-check", "--disable-extensions", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--metrics-recording-only", "--password-store=basic",
      "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
      "--disable-backgrounding-occluded-windows",
      ...extraArgs,
    ];
    // Chromium's sandbox refuses to start as root (CI runs as root).
    if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
    args.push("about:blank");
    const proc = spawn(findChromium(), args, { stdio: ["ignore", "ignore", "pipe"] });
    let stderr = "";
    proc.stderr.on("data", (d) => { stderr = (stderr + d).slice(-4000); });
    const portFile = path.join(userDir, "DevToolsActivePort");
    const start = Date.now();
    while (!fs.existsSync(portFile) || fs.readFileSync(portFile, "utf8").split("\n").length < 2) {
      if (proc.exitCode !== null) throw new Error(`chromium exited (${proc.exitCode}): ${stderr}`);
      if (Date.now() - start > 30000) { proc.kill(); throw new Error(`chromium did not start: ${stderr}`); }
      await sleep(100);
    }
    const port = Number(fs.readFileSync(portFile, "utf8").split("\n")[0]);
    fs.unlinkSync(portFile);
    const b = new Browser(proc, port, userDir, !profile);
    return b;
  }

  constructor(proc, port, userDir, ownsDir) {
    Object.assign(this, { proc, port, userDir, ownsDir });
  }

  // `scale` is the device pixel ratio; `touch` makes it a touch screen
  // (touch events, no mouse); `mobile` a phone's page (its viewport meta).
  async page({ width = 1024, height = 768, scale = 1, touch = false, mobile = false } = {}) {
    const list = await getJson(`http://127.0.0.1:${this.port}/json/list`);
    const target = list.find((t) => t.type === "page");
    if (!target) throw new Error("no page in chromium");
    const ws = await WebSocketClient.connect(target.webSocketDebuggerUrl);
    const p = new Page(ws);
    await p.send("Runtime.enable");
    await p.send("Page.enable");
    // The window's size is not the page's: fix the page's.
    await p.setView({ width, height, scale, mobile });
    if (touch) {
      await p.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
      await p.send("Emulation.setEmitTouchEventsForMouse", { enabled: true, configuration: mobile ? "mobile" : "desktop" });
    }
    return p;
  }

  async close() {
    if (this.proc.exitCode === null) {
      this.proc.kill("SIGTERM");
      await Promise.race([new Promise((r) => this.proc.once("exit", r)), sleep(5000)]);
      if (this.proc.exitCode === null) this.proc.kill("SIGKILL");
    }
    // Chromium's helper processes may still be writing the profile for a moment.
    if (this.ownsDir) {
      try {
        fs.rmSync(this.userDir, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
      } catch (e) {
        console.warn(`could not remove ${this.userDir}: ${e.message}`);
      }
    }
  }
}

class Page {
  constructor(ws) {
    this.ws = ws;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.console = [];  // every console line, in order
    this.trace = [];    // the ones that are trace objects
    this.closed = false;
    ws.onclose = () => {
      this.closed = true;
      for (const { reject } of this.waiting.values()) reject(new Error("DevTools connection closed"));
      this.waiting.clear();
    };
    ws.onmessage = (text) => {
      const m = JSON.parse(text);
      if (m.id && this.waiting.has(m.id)) {
        const { resolve, reject, method } = this.waiting.get(m.id);
        this.waiting.delete(m.id);
        if (m.error) reject(new Error(`${method}: ${m.error.message}`));
        else resolve(m.result);
        return;
      }
      if (m.method === "Runtime.consoleAPICalled") {
        const text = m.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || "")).join(" ");
        this.console.push(text);
        if (text.startsWith("{\"t\":")) {
          try { this.trace.push(JSON.parse(text)); } catch (e) { /* a partial line is no trace object */ }
        }
      }
      for (const l of this.listeners) l(m);
    };
  }

  async setView({ width, height, scale = 1, mobile = false }) {
    await this.send("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: scale, mobile });
  }

  // Every response's bytes on the wire from now on, by URL (Network events).
  async countBytes() {
    const bytes = new Map(), urls = new Map(), fromCache = new Set();
    this.listeners.push((m) => {
      if (m.method === "Network.requestWillBeSent") urls.set(m.params.requestId, m.params.request.url);
      if (m.method === "Network.responseReceived" && (m.params.response.fromServiceWorker ||
        m.params.response.fromDiskCache)) fromCache.add(m.params.requestId);
      if (m.method === "Network.loadingFinished") {
        const url = urls.get(m.params.requestId) || "?";
        const n = fromCache.has(m.params.requestId) ? 0 : m.params.encodedDataLength;
        bytes.set(url, (bytes.get(url) || 0) + n);
      }
    });
    await this.send("Network.enable");
    return bytes;
  }

  // The network as a phone on a slow line has it: `mbit` both ways, `latencyMs` a request.
  async throttle(mbit, latencyMs) {
    await this.send("Network.enable");
    await this.send("Network.emulateNetworkConditions", {
      offline: false, latency: latencyMs, downloadThroughput: (mbit * 1e6) / 8, uploadThroughput: (mbit * 1e6) / 8,
    });
  }

  // A tap made of touch events only (a finger on a touch screen: no mouse events).
  async touchTap(x, y) {
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    await sleep(60);
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  send(method, params = {}) {
    if (this.closed) return Promise.reject(new Error("DevTools connection closed"));
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
  }

  async evaluate(expression) {
    const r = await this.send("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(`page: ${r.exceptionDetails.text} ${expression}`);
    return r.result.value;
  }

  async navigate(url) {
    this.console = [];
    this.trace = [];
    await this.send("Page.navigate", { url });
  }

  async reload() {
    this.console = [];
    this.trace = [];
    await this.send("Page.reload", { ignoreCache: false });
  }

  // Waits for a trace object for which `pred` holds; returns it.
  async waitTrace(pred, what, timeoutMs = 60000) {
    const start = Date.now();
    for (;;) {
      const hit = this.trace.find(pred);
      if (hit) return hit;
      if (Date.now() - start > timeoutMs) {
        throw new Error(`timed out waiting for ${what}; console tail:\n${this.console.slice(-15).join("\n")}`);
      }
      await sleep(50);
    }
  }

  // A tap at a point of the page (CSS pixels from the top left).
  async tap(x, y) {
    const base = { x, y, button: "left", clickCount: 1 };
    await this.send("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
    await this.send("Input.dispatchMouseEvent", { type: "mousePressed", ...base });
    await sleep(50);
    await this.send("Input.dispatchMouseEvent", { type: "mouseReleased", ...base });
  }

  async key(code, key, keyCode) {
    for (const type of ["keyDown", "keyUp"])
      await this.send("Input.dispatchKeyEvent", { type, code, key, windowsVirtualKeyCode: keyCode });
  }

  async screenshot() {
    const r = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(r.data, "base64");
  }

  close() { this.ws.close(); }
}

function getJson(url) {
  return new Promise((resolve, reject) => {
    http.get(url, (res) => {
      let body = "";
      res.on("data", (d) => { body += d; });
      res.on("end", () => { try { resolve(JSON.parse(body)); } catch (e) { reject(e); } });
    }).on("error", reject);
  });
}

function sleep(ms) { return new Promise((r) => setTimeout(r, ms)); }

module.exports = { Browser, WebSocketClient, findChromium, sleep };
