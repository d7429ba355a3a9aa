#!/usr/bin/env node
// The web build's size and speed, against the desktop build on the same machine.
//   node tools/bench/web.js [--web build-web] [--desktop build/dazzle-duo] [--out DIR] [--trace]
//   node tools/bench/web.js --only-visits [--web DIR]   (the slow-line visits alone)
//
// - code (.wasm + .js) and the two packages (.data), gzipped at level 9;
// - a first visit on a slow line (10 Mbit/s, 40 ms a request, and slow 4G,
//   1.6 Mbit/s, 150 ms, as DevTools throttles them) with a fresh profile: seconds and bytes on the wire to the
//   main screen, then all it fetched; and a second visit's bytes;
// - opening the page to the main screen in headless Chromium, served locally
//   (a fresh profile each time, so nothing is cached);
// - frame time of the main screen and of each activity in Chromium's software
//   WebGL, at pixel ratio 1 and 2 (a drawing buffer of 1024 x 768 and of
//   2048 x 1536), against the desktop driver's (offscreen, unthrottled) as a ratio.
//   The page runs one frame per display frame, so 16.7 ms is 60 frames a
//   second and the page can be no faster. Beside it, what a frame costs:
//   the time inside the game's frame callback (the wasm and its WebGL calls)
//   and the CPU time of Chromium's GPU process per frame (SwiftShader
//   rasterising the canvas and the page, on all its threads; from /proc);
// - the same for an empty WebGL page of the game's size and context
//   attributes, cleared each frame: the floor that headless Chromium's own
//   compositing and read-back of every frame sets;
// - with --trace, a DevTools trace of each scene after its measured stretch:
//   how busy the GPU process's main thread is per frame, and how much of that
//   is the output surface's swap (it waits there for the rasteriser to finish
//   the frame, then reads the frame back);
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
const opt = { web: "build-web", desktop: "build/dazzle-duo", out: null, trace: false };
for (let i = 0; i < args.length; ++i) {
  if (args[i] === "--web") opt.web = args[++i];
  else if (args[i] === "--desktop") opt.desktop = args[++i];
  else if (args[i] === "--out") opt.out = args[++i];
  else if (args[i] === "--trace") opt.trace = true;
  else if (args[i] === "--only-visits") opt.onlyVisits = true;
}
opt.desktop = path.resolve(opt.desktop);
const out = path.resolve(opt.out || fs.mkdtempSync(path.join(os.tmpdir(), "dazzle-web-bench-")));
fs.mkdirSync(out, { recursive: true });
const scriptsDir = path.join(__dirname, "..", "web", "scripts");

const gz = (f) => zlib.gzipSync(fs.readFileSync(path.join(opt.web, f)), { level: 9 }).length;
const mb = (n) => (n / 1048576).toFixed(2) + " MB";
const median = (v) => {
  const s = v.slice().sort((a, b) => a - b);
  return s.length ? s[s.length >> 1] : NaN;
};

// The walks: the scene, and the two pictures 3 s apart that bound its frames.
const WALKS = [
  { script: "salon", scene: "HairSalon", from: "shots/salon.png", to: "shots/salon-later.png" },
  { script: "spa", scene: "ph1_SpaView", from: "shots/spa.png", to: "shots/spa-later.png" },
  { script: "makeup", scene: "Ph2_MakeUpView", from: "shots/makeup.png", to: "shots/makeup-later.png" },
  { script: "dressup", scene: "ph3_dressup", from: "shots/dressup.png", to: "shots/dressup-later.png" },
];

// --- CPU time of Chromium's processes, by their --type (Linux's /proc)

const CLOCK_TICK_MS = 10;  // USER_HZ is 100 on Linux
// CPU ms per process type of the browser with this profile folder; null without /proc.
function cpuByType(userDir) {
  let pids;
  try {
    pids = fs.readdirSync("/proc").filter((p) => /^\d+$/.test(p));
  } catch (e) {
    return null;
  }
  const sum = {};
  for (const pid of pids) {
    let cmd, stat;
    try {
      // Chromium rewrites its helpers' command lines with spaces between the arguments.
      cmd = fs.readFileSync(`/proc/${pid}/cmdline`, "utf8").split(/[\0 ]/);
      stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
    } catch (e) {
      continue;  // gone meanwhile
    }
    if (!cmd.includes(`--user-data-dir=${userDir}`)) continue;
    const type = (cmd.find((a) => a.startsWith("--type=")) || "--type=browser").slice(7);
    const f = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    sum[type] = (sum[type] || 0) + (Number(f[11]) + Number(f[12])) * CLOCK_TICK_MS;  // utime + stime
  }
  return sum;
}
const gpuCpuMs = (a, b) => (a && b ? (b["gpu-process"] || 0) - (a["gpu-process"] || 0) : NaN);

// --- the page's frames

// Records every run of the game's frame callback (emscripten's main loop
// hooks): its start (ms since the epoch, as the console's stamps) and length.
const HOOK_FRAMES = `(() => {
  window.dzFrames = [];
  let start = 0;
  Module.preMainLoop = () => { start = performance.now(); };
  Module.postMainLoop = () => { dzFrames.push([performance.timeOrigin + start, performance.now() - start]); };
  return true;
})()`;

// The frame callbacks that started between epoch times a and b.
async function framesBetween(page, a, b) {
  return page.evaluate(`dzFrames.filter(([t]) => t >= ${a} && t < ${b})`);
}

// How many frames the page runs in the next `ms`.
async function framesDuring(page, ms) {
  const t = Date.now();
  await sleep(ms);
  return (await framesBetween(page, t, Date.now())).length;
}

// A DevTools trace while `during` runs: the GPU process main thread's busy
// time, and its time in the output surface's swap.
async function traceGpu(page, during) {
  const events = [];
  let complete;
  const done = new Promise((r) => { complete = r; });
  const listener = (m) => {
    if (m.method === "Tracing.dataCollected") events.push(...m.params.value);
    if (m.method === "Tracing.tracingComplete") complete();
  };
  page.listeners.push(listener);
  await page.send("Tracing.start", {
    transferMode: "ReportEvents",
    traceConfig: { includedCategories: ["toplevel", "gpu", "viz", "gpu.angle"] },
  });
  const t0 = Date.now();
  const frames = await during();
  const wallMs = Date.now() - t0;
  await page.send("Tracing.end");
  await done;
  page.listeners.splice(page.listeners.indexOf(listener), 1);
  let gpuPid = null;
  for (const e of events) if (e.ph === "M" && e.name === "process_name" && e.args.name === "GPU Process") gpuPid = e.pid;
  let mainTid = null;
  for (const e of events) {
    if (e.ph === "M" && e.name === "thread_name" && e.pid === gpuPid && e.args.name === "CrGpuMain") mainTid = e.tid;
  }
  const mine = events.filter((e) => e.pid === gpuPid && e.tid === mainTid && e.ph === "X" && e.dur !== undefined)
    .sort((x, y) => x.ts - y.ts || y.dur - x.dur);
  let busy = 0, swap = 0, end = -Infinity;
  for (const e of mine) {
    if (e.ts >= end) {  // outermost slices only
      busy += e.dur;
      end = e.ts + e.dur;
    }
    if (e.name === "SkiaOutputSurfaceImplOnGpu::SwapBuffers") swap += e.dur;
  }
  return { frames, wallMs, busyMs: busy / 1000, swapMs: swap / 1000 };
}

// An empty WebGL page: the game's canvas size and context attributes,
// cleared every frame, for `ms`. Frame interval and GPU process CPU per frame.
async function emptyPage(browser, page, ms) {
  await page.navigate("about:blank");
  await sleep(500);
  await page.evaluate(`(() => {
    document.body.style.cssText = "margin:0;background:#3b1746";
    const c = document.createElement("canvas");
    c.width = 1024; c.height = 768;
    c.style.cssText = "display:block;width:1024px;height:768px";
    document.body.appendChild(c);
    const gl = c.getContext("webgl", { alpha: false, antialias: false, depth: false, stencil: false });
    window.dzFrames = [];
    const frame = () => {
      const start = performance.now();
      gl.clearColor(0.2, 0.1, 0.3, 1);
      gl.clear(gl.COLOR_BUFFER_BIT);
      dzFrames.push([performance.timeOrigin + start, performance.now() - start]);
      requestAnimationFrame(frame);
    };
    requestAnimationFrame(frame);
    return true;
  })()`);
  await sleep(1000);
  const a = Date.now(), ca = cpuByType(browser.userDir);
  await sleep(ms);
  const b = Date.now(), cb = cpuByType(browser.userDir);
  const f = await framesBetween(page, a, b);
  const traced = opt.trace ? await traceGpu(page, () => framesDuring(page, 1500)) : null;
  return {
    scene: "(empty WebGL page)", web: (f[f.length - 1][0] - f[0][0]) / (f.length - 1),
    callback: median(f.map((x) => x[1])), gpuCpu: gpuCpuMs(ca, cb) / f.length, desk: NaN, traced,
  };
}

// Desktop frame time between game times a and b: runs to each, so the
// start-up cancels out.
function desktopFrameMs(script, a, b) {
  const run = (until) => {
    const data = fs.mkdtempSync(path.join(os.tmpdir(), "dazzle-bench-data-"));
    const start = process.hrtime.bigint();
    execFileSync(opt.desktop, ["--headless", "--draw-every-frame", "--script", path.join(scriptsDir, script + ".script"), "--until",
      String(until), "--data-dir", data, "--lang", "en", "--seed", "7", "--analytics-endpoint", "http://127.0.0.1:9"],
    { cwd: out, stdio: "ignore" });
    fs.rmSync(data, { recursive: true, force: true });
    return Number(process.hrtime.bigint() - start) / 1e6;
  };
  // The quickest of three runs each: other work on the machine only adds time.
  const best = (until) => Math.min(run(until), run(until), run(until));
  return (best(b) - best(a)) / Math.round((b - a) * 60);
}

// A first visit on a slow line (fresh profile, `mbit` and `latencyMs` as
// DevTools throttles them), then a second visit in the same profile: bytes on
// the wire until the main screen shows and seconds to it, then what the page
// fetched after (the activities, while the child is in the menus), and the
// second visit's bytes of game files (code and packages).
async function slowVisits(base, mbit, latencyMs) {
  const browser = await Browser.launch();
  const page = await browser.page();
  const bytes = await page.countBytes();
  await page.throttle(mbit, latencyMs);
  const sum = (pred = () => true) => [...bytes].filter(([u]) => pred(u)).reduce((a, [, n]) => a + n, 0);
  const game = (u) => /\.(wasm|data|js)(\?|$)/.test(u) && !/\/sw\.js/.test(u);
  const start = Date.now();
  await page.navigate(`${base}?trace=console&lang=en&analytics=here`);
  await page.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen", 120000);
  const seconds = (Date.now() - start) / 1000;
  const atMain = sum();
  // Until the later packages have landed and the offline copy is kept (on a
  // slow line a package may take longer than any pause between answers),
  // then until nothing more arrives for two seconds.
  for (let i = 0; i < 240; ++i) {
    const done = await page.evaluate("typeof activitiesLoaded != 'undefined' && activitiesLoaded && " +
      "!!(navigator.serviceWorker && navigator.serviceWorker.controller)").catch(() => false);
    if (done) break;
    await sleep(1000);
  }
  let last = -1;
  for (let i = 0; i < 60 && sum() !== last; ++i) {
    last = sum();
    await sleep(2000);
  }
  const settled = sum();
  bytes.clear();
  const again = Date.now();
  await page.navigate(`${base}?trace=console&lang=en&analytics=here`);
  await page.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", "the main screen again", 120000);
  const secondSeconds = (Date.now() - again) / 1000;
  await sleep(3000);
  const second = { all: sum(), game: sum(game), seconds: secondSeconds };
  page.close();
  await browser.close();
  return { seconds, atMain, settled, second };
}

// --only-visits: just the slow-line visits (to compare two builds quickly).
async function visitsOnly() {
  const { server, port } = await startServer(opt.web);
  for (const [mbit, ms] of LINES) printVisits(await slowVisits(`http://127.0.0.1:${port}/dazzle-duo.html`, mbit, ms), mbit, ms);
  server.close();
}
// The lines a visit is measured on: 10 Mbit/s with 40 ms a request, and a
// phone's slow 4G (1.6 Mbit/s, 150 ms).
const LINES = [[10, 40], [1.6, 150]];
function printVisits(v, mbit, ms) {
  console.log(`first visit at ${mbit} Mbit/s, ${ms} ms: main screen after ${v.seconds.toFixed(2)} s, ${mb(v.atMain)} ` +
    `on the wire by then, ${mb(v.settled)} once everything arrived`);
  console.log(`second visit: main screen after ${v.second.seconds.toFixed(2)} s, ${(v.second.all / 1024).toFixed(1)} kB ` +
    `on the wire, of which game code and packages ${(v.second.game / 1024).toFixed(1)} kB`);
}

async function main() {
  if (opt.onlyVisits) return visitsOnly();
  const size = (f) => fs.statSync(path.join(opt.web, f)).size;
  console.log(`code: ${mb(gz("dazzle-duo.wasm") + gz("dazzle-duo.js"))} gzipped (wasm ${mb(gz("dazzle-duo.wasm"))}, ` +
    `js ${mb(gz("dazzle-duo.js"))}); packages: menus ${mb(size("dazzle-duo-menus.data"))} ` +
    `(${mb(gz("dazzle-duo-menus.data"))} gzipped), activities ${mb(size("dazzle-duo-activities.data"))} ` +
    `(${mb(gz("dazzle-duo-activities.data"))} gzipped)`);
  const { server, port } = await startServer(opt.web);
  const base = `http://127.0.0.1:${port}/dazzle-duo.html`;
  for (const [mbit, ms] of LINES) printVisits(await slowVisits(base, mbit, ms), mbit, ms);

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
  // Every trace line with its console time, and the GPU process's CPU time
  // when each picture was taken.
  const stamps = [];
  page.listeners.push((m) => {
    if (m.method !== "Runtime.consoleAPICalled") return;
    const v = m.params.args[0] && m.params.args[0].value;
    if (typeof v === "string" && v.startsWith("{\"t\":")) {
      try {
        const o = JSON.parse(v);
        stamps.push({ o, ms: m.params.timestamp, cpu: o.ev === "screenshot" || o.ev === "scene" ? cpuByType(browser.userDir) : null });
      } catch (e) { /* not a trace line */ }
    }
  });
  const rows = [];
  // Frame figures of the page between two trace stamps.
  // The frame time runs from the first frame after the first picture to
  // the start of the frame that takes the second: the pictures' own cost (a
  // read-back and a PNG encoding in the wasm, a tenth of a second) is not
  // the scene's.
  const measure = async (scene, a, b, desk) => {
    const frames = Math.round((b.o.t - a.o.t) * 60);
    const f = await framesBetween(page, a.ms, b.ms);
    return {
      scene, web: (f[f.length - 1][0] - f[0][0]) / (f.length - 1), callback: median(f.map((x) => x[1])),
      gpuCpu: gpuCpuMs(a.cpu, b.cpu) / frames, desk, traced: null,
    };
  };
  const traceScene = () => traceGpu(page, () => framesDuring(page, 1500));
  // The desktop's figure of a stretch, once for both ratios.
  const deskCache = new Map();
  const desk = (script, a, b) => {
    const key = `${script} ${a} ${b}`;
    if (!deskCache.has(key)) deskCache.set(key, desktopFrameMs(script, a, b));
    return deskCache.get(key);
  };
  // Every walk at pixel ratio 1 (a drawing buffer of 1024 x 768) and 2
  // (2048 x 1536: four times the pixels to fill each frame).
  for (const ratio of [1, 2]) {
  await page.setView({ width: 1024, height: 768, scale: ratio });
  for (const w of WALKS) {
    stamps.length = 0;
    await page.navigate(`${base}?script=${w.script}&trace=console&lang=en&seed=7&analytics=here`);
    await page.waitTrace((o) => o.ev === "scene" && o.name === "MainScreen", `the ${w.script} walk's main screen`);
    await page.evaluate(HOOK_FRAMES);
    const at = (file) => stamps.find((s) => s.o.ev === "screenshot" && s.o.file === file);
    if (w.script === "salon") {
      await page.waitTrace((o) => o.ev === "screenshot" && o.file === "shots/MainScreen.png", "the main screen's picture");
      const traced = opt.trace ? await traceScene() : null;  // the main screen stays until the tap at 4 s
      const mainFrom = stamps.find((s) => s.o.ev === "scene" && s.o.name === "MainScreen");
      const mainTo = at("shots/MainScreen.png");
      rows.push(await measure(`MainScreen @${ratio}`, mainFrom, mainTo, desk("salon", mainFrom.o.t, mainTo.o.t)));
      rows[rows.length - 1].traced = traced;
    }
    await page.waitTrace((o) => o.ev === "screenshot" && o.file === w.to, `the ${w.script} walk`, 240000);
    const traced = opt.trace ? await traceScene() : null;  // the walk stays in the scene 3 s more
    await page.waitTrace(() => page.console.includes("game ended"), `the ${w.script} walk's end`, 240000);
    const a = at(w.from), b = at(w.to);
    if (!a || !b) throw new Error(`the ${w.script} walk took no pictures`);
    const row = await measure(`${w.scene} @${ratio}`, a, b, desk(w.script, a.o.t, b.o.t));
    row.traced = traced;
    rows.push(row);
    // Every picture of the walk, for looking at.
    const files = await page.evaluate(`FS.readdir("/shots").filter(f => f.endsWith(".png"))`);
    for (const f of files) {
      const b64 = await page.evaluate(`(() => { const b = FS.readFile("/shots/${f}"); let s = "";
        for (let i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
        return btoa(s); })()`);
      fs.writeFileSync(path.join(out, `web-x${ratio}-${f}`), Buffer.from(b64, "base64"));
    }
  }
  }
  await page.setView({ width: 1024, height: 768, scale: 1 });
  rows.push(await emptyPage(browser, page, 3000));

  const n = (v, d = 2) => (Number.isFinite(v) ? v.toFixed(d) : "-");
  console.log(`load average ${os.loadavg().map((l) => l.toFixed(1)).join(" ")} on ${os.cpus().length} cores`);
  console.log("scene @ratio          page ms/frame (fps)   in callback ms   GPU process CPU ms/frame   desktop ms/frame   ratio");
  for (const r of rows) {
    console.log(`${r.scene.padEnd(22)}${(n(r.web) + " (" + n(1000 / r.web, 0) + ")").padEnd(22)}${n(r.callback).padEnd(17)}` +
      `${n(r.gpuCpu, 1).padEnd(27)}${n(r.desk).padEnd(19)}${n(r.web / r.desk)}`);
  }
  if (opt.trace) {
    console.log("traced (tracing slows the frames): GPU process main thread per frame");
    for (const r of rows) {
      const t = r.traced;
      if (!t || !t.frames) continue;
      console.log(`${r.scene.padEnd(22)}${n(t.wallMs / t.frames)} ms/frame: busy ${n(t.busyMs / t.frames)} ms, ` +
        `of which the output surface's swap ${n(t.swapMs / t.frames)} ms`);
    }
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
