#!/usr/bin/env node
// The web build's size and speed, against the desktop build on the same machine.
//   node tools/bench/web.js [--web build-web] [--desktop build/dazzle-duo] [--out DIR]
//
// - code (.wasm + .js) and package (.data), gzipped at level 9;
// - opening the page to the main screen in headless Chromium, served locally
//   (a fresh profile each time, so nothing is cached);
// - frame time of the main screen and of each activity in Chromium's software
//   WebGL, against the desktop driver's (offscreen, unthrottled) as a ratio.
//   The page runs one frame per display frame, so 16.7 ms is 60 frames a
//   second and the page can be no faster;
// - the pictures the page's scripts take, kept in DIR (every scene on the way).
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { Browser, sleep } = require("../web/chromium");
const { startServer } = require("../web/serve");

const args = process.argv.slice(2);
const opt = { web: "build-web", desktop: "build/dazzle-duo", out: null };
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--web") opt.web = args[++i];
  else if (args[i] === "--desktop") opt.desktop = args[++i];
  else if (args[i] === "--out") opt.out = args[++i];
}
opt.desktop = path.resolve(opt.desktop);
const out = path.resolve(opt.out || fs.mkdtempSync(path.join(os.tmpdir(), "dazzle-web-bench-")));
fs.mkdirSync(out, { recursive: true });
const scriptsDir = path.join(__dirname, "..", "web", "scripts");

const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(opt.web, f)), { level: 9 }).length;
const mb = (n) => (n / 1048576).toFixed(2) + " MB";

// The walks: the scene, and the two pictures 3 s apart that bound its frames.
const WALKS = [
  { script: "salon", scene: "HairSalon", from: "shots/salon.png", to: "shots/salon-later.png" },
  { script: "spa", scene: "ph1_SpaView", from: "shots/spa.png", to: "shots/spa-later.png" },
  { script: "makeup", scene: "Ph2_MakeUpView", from: "shots/makeup.png", to: "shots/makeup-later.png" },
  { script: "dressup", scene: "ph3_dressup", from: "shots/dressup.png", to: "shots/dressup-later.png" },
];

// Desktop frame time between game times a and b: two runs, one to each, so
// the start-up cancels out.
function desktopFrameMs(script, a, b) {
  const run = (until) => {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), "dazzle-bench-data-"));
    const start = process.hrtime.bigint();
    execFileSync(opt.desktop, ["--headless", "--script", path.join(scriptsDir, script + ".script"), "--until",
      String(until), "--data-dir", data, "--lang", "en", "--seed", "7", "--analytics-endpoint", "http://127.0.0.1:9"],
    { cwd: out, stdio: "ignore" });
    fs.rmSync(data, { recursive: true, force: true });
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  const frames = Math.round((b - a) * 60);
  let best = Infinity;
  for (let i = 0; i < 2; ++i) best = Math.min(best, (run(b) - run(a)) / frames);
  return best;
}

async function main() {
  console.log(`code: ${mb(gz("dazzle-duo.wasm") + gz("dazzle-duo.js"))} gzipped (wasm ${mb(gz("dazzle-duo.wasm"))}, ` +
    `js ${mb(gz("dazzle-duo.js"))}); package: ${mb(gz("dazzle-duo.data"))} gzipped ` +
    `(${mb(fs.statSync(path.join(opt.web, "dazzle-duo.data")).size)} as served)`);
  const { server, port } = await startServer(opt.web);
  const base = `http://127.0.0.1:${port}/dazzle-duo.html`;

  const firsts = [];
  for (let i = 0; i < 3; ++i) {
    const browser = await Browser.launch();
    const page = await browser.page();
    const start = Date.now();
    await page.navigate(`${base}?trace=console&lang=en&analytics=here`);
    await page.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen");
    firsts.push((Date.now() - start) / 1000);
    page.close();
    await browser.close();
  }
  console.log(`first main-screen frame: ${firsts.map((s) => s.toFixed(2) + " s").join(", ")} (fresh profile each)`);

  const browser = await Browser.launch();
  const page = await browser.page();
  const stamps = [];
  page.listeners.push((m) => {
    if (m.method !== "Runtime.consoleAPICalled") return;
    const v = m.params.args[0] && m.params.args[0].value;
    if (typeof v === "string" && v.startsWith("{\"t\":")) {
      try { stamps.push({ o: JSON.parse(v), ms: m.params.timestamp }); } catch (e) { /* not a trace line */ }
    }
  });
  const rows = [];
  for (const w of WALKS) {
    stamps.length = 0;
    await page.navigate(`${base}?script=${w.script}&trace=console&lang=en&seed=7&analytics=here`);
    await page.waitTrace(() => page.console.includes("game ended"), `the ${w.script} walk`, 240000);
    const at = (file) => stamps.find((s) => s.o.ev === "screenshot" && s.o.file === file);
    const mainFrom = stamps.find((s) => s.o.ev === "scene" && s.o.name === "MainScreen");
    const mainTo = at("shots/MainScreen.png");
    const a = at(w.from), b = at(w.to);
    if (!a || !b) throw new Error(`the ${w.script} walk took no pictures`);
    if (w.script === "salon") {
      const ms = (mainTo.ms - mainFrom.ms) / Math.round((mainTo.o.t - mainFrom.o.t) * 60);
      rows.push({ scene: "MainScreen", web: ms, desk: desktopFrameMs("salon", mainFrom.o.t, mainTo.o.t) });
    }
    const ms = (b.ms - a.ms) / Math.round((b.o.t - a.o.t) * 60);
    rows.push({ scene: w.scene, web: ms, desk: desktopFrameMs(w.script, a.o.t, b.o.t) });
    // Every picture of the walk, for looking at.
    const files = await page.evaluate(`FS.readdir("/shots").filter(f => f.endsWith(".png"))`);
    for (const f of files) {
      const b64 = await page.evaluate(`(() => { const b = FS.readFile("/shots/${f}"); let s = "";
        for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
        return btoa(s); })()`);
      fs.writeFileSync(path.join(out, `web-${f}`), Buffer.from(b64, "base64"));
    }
  }
  console.log("scene                 page ms/frame (fps)   desktop ms/frame   ratio");
  for (const r of rows) {
    console.log(`${r.scene.padEnd(22)}${(r.web.toFixed(2) + " (" + (1000 / r.web).toFixed(0) + ")").padEnd(22)}` +
      `${r.desk.toFixed(2).padEnd(19)}${(r.web / r.desk).toFixed(2)}`);
  }
  console.log(`pictures in ${out}`);
  page.close();
  await browser.close();
  server.close();
}

main().catch((e) => {
  console.error(e.stack || e);
  process.exit(1);
});
