// The web build's figures in Debian's headless chromium at 390 x 844, device pixel ratio 3: bytes
// transferred on a first visit (compressed, English), navigation to the first complete frame (also with
// chromium's 4x CPU slowdown), CPU of the page while the board idles, memory, and the frame (step) times.
// Each timing is the median of RUNS fresh visits. Usage: node figures.mjs SITE_DIR [RUNS]
// Prints one line per figure and a JSON line of all of them.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const runs = Number(process.argv[3] || 5);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => { const v = [...xs].sort((a, b) => a - b); return v[Math.floor(v.length / 2)]; };

const server = spawn('python3', [path.join(root, 'web/serve.py'), site, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve) => server.stdout.once('data', (d) => resolve(String(d).trim())));
const args = [];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });

// One first visit in a fresh profile: bytes on the wire until the page is quiet, and the first frame.
async function visit(slowdown) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
  if (slowdown > 1) await cdp.send('Emulation.setCPUThrottlingRate', { rate: slowdown });
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  await page.goto(base);
  await page.waitForFunction('window.fmFirstFrameAt !== undefined', { timeout: 120000 });
  const firstFrame = await page.evaluate(() => window.fmFirstFrameAt);
  return { context, page, cdp, bytes, firstFrame };
}

const figures = {};
try {
  const plain = [], slow = [];
  let bytes = 0;
  for (let i = 0; i < runs; i++) {
    const v = await visit(1);
    await sleep(2000);  // the service worker's own copy comes from the cache the page just filled
    bytes = Math.max(bytes, v.bytes);
    plain.push(v.firstFrame);
    if (i === 0) {
      // The consent page with nobody touching, as the desktop window's figure is taken.
      await sleep(12000);
      figures.consentFrames = await v.page.evaluate(() => JSON.parse(Module.ccall('fm_web_frame_times', 'string', [], [])));
    }
    await v.context.close();
  }
  for (let i = 0; i < runs; i++) {
    const v = await visit(4);
    slow.push(v.firstFrame);
    await v.context.close();
  }
  figures.firstVisitBytes = bytes;
  figures.firstFrameMs = Math.round(median(plain));
  figures.firstFrameMs4xSlowdown = Math.round(median(slow));

  // The board idling: consent accepted, the launch bar over, nobody touching.
  const v = await visit(1);
  const accept = await v.page.evaluate(() => window.fmGame.nodeRect('/Canvas/LaunchPage/Panel/Buttons/Accept'));
  await v.page.touchscreen.tap(accept.x + accept.w / 2, accept.y + accept.h / 2);
  await sleep(10000);
  await v.cdp.send('Performance.enable');
  const metric = async () => Object.fromEntries((await v.cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const a = await metric();
  await sleep(10000);
  const b = await metric();
  figures.idleCpuPercent = +(100 * (b.TaskDuration - a.TaskDuration) / (b.Timestamp - a.Timestamp)).toFixed(2);
  figures.jsHeapMB = +(b.JSHeapUsedSize / 1048576).toFixed(1);
  figures.wasmMemoryMB = await v.page.evaluate(() => +(Module.HEAPU8.length / 1048576).toFixed(1));
  figures.frames = await v.page.evaluate(() => JSON.parse(Module.ccall('fm_web_frame_times', 'string', [], [])));
  await v.context.close();
} finally {
  await browser.close();
  server.kill();
}
console.log(`first visit, English: ${(figures.firstVisitBytes / 1048576).toFixed(2)} MB transferred (goal: at most 8 MB)`);
console.log(`navigation to the first complete frame: ${figures.firstFrameMs} ms (goal 1500), with 4x CPU slowdown ${figures.firstFrameMs4xSlowdown} ms (goal 3000); median of ${runs}`);
console.log(`idle board: ${figures.idleCpuPercent} % of a core for the page's main thread (goal: at most 5 %)`);
console.log(`memory: wasm ${figures.wasmMemoryMB} MB, JS heap ${figures.jsHeapMB} MB`);
console.log(`step times (logic, drawing, canvas) over the last ${Math.min(2048, figures.frames.steps)} steps: p50 ${figures.frames.p50} ms, p90 ${figures.frames.p90} ms, p99 ${figures.frames.p99} ms`);
console.log(`step times on the idle consent page: p50 ${figures.consentFrames.p50} ms, p90 ${figures.consentFrames.p90} ms, p99 ${figures.consentFrames.p99} ms`);
console.log(JSON.stringify(figures));
