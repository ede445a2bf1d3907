// The browser build in Debian's chromium, as a player on a phone meets it: a 390 x 844 screen with touch,
// the consent page, the first tutorial steps and a merge by touch, then the tab closed and opened again
// (the board and the coins are back), a second tab (the game says it is open elsewhere), storage the
// browser refuses (the save notice), and a headless-runner script run in the page (?script=).
// Usage: node browser_test.mjs SITE_DIR [SHOTS_DIR]. Prints one line per check and "N passed, N failed".
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');
const site = path.resolve(process.argv[2] || path.join(root, 'build-web/site'));
const shots = path.resolve(process.argv[3] || path.join(root, 'build-web/test-shots'));
fs.mkdirSync(shots, { recursive: true });

let passed = 0, failed = 0;
function check(name, ok, detail = '') {
  if (ok) passed++; else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The server on a free port of 127.0.0.1.
const server = spawn('python3', [path.join(root, 'web/serve.py'), site, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
const base = await new Promise((resolve, reject) => {
  server.stdout.once('data', (d) => resolve(String(d).trim()));
  server.once('exit', (code) => reject(new Error('the server stopped with ' + code)));
});

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'fm-chromium-'));
const args = ['--user-data-dir=' + profile];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // chromium refuses root otherwise
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args });

async function openGame(context, url = base) {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log('  page error: ' + e.message));
  page.on('console', (m) => { if (m.type() === 'error') console.log('  console: ' + m.text()); });
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await page.goto(url);
  return page;
}
const firstFrame = (page) => page.waitForFunction('window.fmFirstFrameAt !== undefined', { timeout: 60000 });
const rect = (page, node) => page.evaluate((n) => window.fmGame.nodeRect(n), node);
async function waitNode(page, node, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const r = await rect(page, node);
    if (r) return r;
    if (Date.now() > end) return null;
    await sleep(100);
  }
}
async function tap(page, node) {
  const r = await waitNode(page, node);
  if (!r) return false;
  await page.touchscreen.tap(r.x + r.w / 2, r.y + r.h / 2);
  return true;
}
async function drag(page, from, to) {
  const a = await waitNode(page, from), b = await waitNode(page, to);
  if (!a || !b) return false;
  const [x0, y0, x1, y1] = [a.x + a.w / 2, a.y + a.h / 2, b.x + b.w / 2, b.y + b.h / 2];
  await page.touchscreen.touchStart(x0, y0);
  for (let i = 1; i <= 12; i++) {
    await page.touchscreen.touchMove(x0 + (x1 - x0) * i / 12, y0 + (y1 - y0) * i / 12);
    await sleep(16);
  }
  await page.touchscreen.touchEnd();
  return true;
}
async function state(page) {
  const r = await page.evaluate(() => window.fmGame.run('dump state'));
  return r.code === 0 ? JSON.parse(r.output.trim().split('\n').pop()) : null;
}
const shot = (page, name) => page.screenshot({ path: path.join(shots, name) });
const levels = (s) => ((s.cityRecord && s.cityRecord.buildings) || []).map((b) => b.id).filter((id) => id > 0).sort();

try {
  const context = browser.defaultBrowserContext();

  // First visit: consent, the welcome tips, the merge the tutorial points at.
  let page = await openGame(context);
  await firstFrame(page);
  await sleep(300);
  await shot(page, '01-consent.png');
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check('the canvas is drawn at the device pixels', size[0] === 1170 && size[1] === 2532, size.join('x'));
  check('the consent page shows', await tap(page, '/Canvas/LaunchPage/Panel/Buttons/Accept'));
  await page.waitForFunction(() => Module.fmAudio && Module.fmAudio.ctx.state === 'running' && Module.fmAudio.music !== null,
                             { timeout: 10000 }).catch(() => {});
  check('sound after the first touch: the music plays', await page.evaluate(
    () => !!Module.fmAudio && Module.fmAudio.ctx.state === 'running' && Module.fmAudio.music !== null));
  check('the tutorial greets the player after the launch bar', (await waitNode(page, '/TutorialCanvas/Bubble')) !== null);
  await sleep(500);
  await shot(page, '02-welcome.png');
  await tap(page, '/TutorialCanvas/Bubble');
  await sleep(700);
  await tap(page, '/TutorialCanvas/Bubble');
  await sleep(1200);
  await shot(page, '03-merge-hint.png');
  const before = await state(page);
  check('two level-1 fish on the first board', before && levels(before).join() === '10001,10001', before && levels(before).join());
  check('the merge by touch', await drag(page, '/Canvas/Board/Slot1', '/Canvas/Board/Slot2'));
  await sleep(1500);
  const merged = await state(page);
  check('one level-2 fish after the merge', merged && levels(merged).join() === '10002', merged && levels(merged).join());
  await shot(page, '04-merged.png');

  // A second tab while the first is open.
  const second = await openGame(context);
  await second.waitForFunction('window.fmOpenElsewhere === true', { timeout: 15000 }).catch(() => {});
  check('a second tab says the game is open elsewhere', await second.evaluate(() => window.fmOpenElsewhere === true));
  await shot(second, '05-second-tab.png');
  await second.close();

  // Close the tab (the page is hidden and goes away) and open the game again.
  const coins = merged.coins;
  await page.close({ runBeforeUnload: true });
  await sleep(1000);
  page = await openGame(context);
  await firstFrame(page);
  await sleep(500);
  const back = await state(page);
  check('the board is back after the tab was closed', back && levels(back).join() === '10002', back && levels(back).join());
  check('the coins are back', back && back.coins >= coins, back && `${back.coins} (were ${coins})`);
  const english = await page.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name).filter((n) => n.includes('/fonts/')));
  check('no CJK or Thai font fetched for English', english.length === 0, english.join(' '));
  await sleep(7000);
  await page.evaluate(() => window.fmGame.run('ad close'));
  await sleep(500);
  await shot(page, '06-reopened.png');

  // No network: the service worker starts the game from its copy.
  await page.waitForFunction(() => navigator.serviceWorker && navigator.serviceWorker.controller !== null, { timeout: 20000 }).catch(() => {});
  await page.close();
  const offline = await context.newPage();
  await offline.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await offline.setOfflineMode(true);
  let started = true;
  try {
    await offline.goto(base);
    await firstFrame(offline);
  } catch (err) {
    started = false;
  }
  check('the game starts with no network after the first visit', started);
  if (started) await shot(offline, '09-offline.png');
  await offline.close();
  page = await openGame(context);
  await firstFrame(page);

  // A script of the headless runner, served beside the build and run in the page.
  fs.writeFileSync(path.join(site, 'browser-test-script.txt'), '# from the browser test\nadvance 1\ndump state\n');
  const scripted = await openGame(await browser.createBrowserContext(), base + '?script=browser-test-script.txt');
  await scripted.waitForFunction('window.fmScriptResult !== undefined', { timeout: 60000 }).catch(() => {});
  const result = await scripted.evaluate(() => window.fmScriptResult || null);
  check('a ?script= file runs in the page', result && result.code === 0 && result.output.includes('"scene"'),
        result ? `code ${result.code} ${result.error}` : 'no result');
  await scripted.close();
  await page.close();

  // A web page over the canvas: an iframe at the canvas' box; its messages reach the game with their real
  // origin, told apart from a frame inside it; one over 64 KiB is dropped; a script the game runs is
  // answered by the page's own script; its close button asks the game to close it; closed, the iframe goes. A page that never loads is given up.
  fs.writeFileSync(path.join(site, 'browser-test-inner.html'),
                   '<script>top.postMessage({finmerry: "inner", args: {}}, "*");</script>');
  fs.writeFileSync(path.join(site, 'browser-test-page.html'), `<body><iframe src="browser-test-inner.html"></iframe><script>
    addEventListener('message', (e) => {
      if (e.data && typeof e.data.finmerryEval === 'number')
        top.postMessage({finmerryResult: e.data.finmerryEval, data: 'ran ' + e.data.script}, '*');
    });
    top.postMessage({finmerry: 'big', args: {text: 'x'.repeat(70000)}}, '*');
    top.postMessage({finmerry: 'hello', args: {who: 'page'}}, '*');
  </script></body>`);
  const framing = await browser.createBrowserContext();
  const host = await openGame(framing);
  await firstFrame(host);
  const heard = (url, script) => host.evaluate((u, s) => JSON.parse(Module.ccall('fm_web_test_page', 'string',
                                                  ['string', 'string'], [u, s])), url, script);
  await heard(base + 'browser-test-page.html', '');
  let events = [];
  for (let i = 0; i < 50 && !events.some((e) => e.name === 'inner'); i++) { await sleep(100); events = await heard('', ''); }
  const boxes = await host.evaluate(() => [...document.querySelectorAll('iframe.fm-page')].map((f) => {
    const a = f.getBoundingClientRect(), b = document.querySelector('#canvas').getBoundingClientRect();
    return [a.left - b.left, a.top - b.top, a.width - b.width, a.height - b.height].map(Math.round).join(',') + ' ' + f.style.display;
  }));
  check('a web page opens as an iframe over the canvas', boxes.length === 1 && boxes[0] === '0,0,0,0 block', boxes.join(' / '));
  const origin = new URL(base).origin;
  const hello = events.find((e) => e.name === 'hello'), inner = events.find((e) => e.name === 'inner');
  check('its messages come with their origin, the inner frame not as the page, none over 64 KiB',
        hello && hello.origin === origin && hello.top === true && hello.args.who === 'page' && inner && inner.top === false &&
        !events.some((e) => e.name === 'big') && events.some((e) => e.ev === 'finished'), JSON.stringify(events).slice(0, 300));
  await heard('', 'adRewardBack(1);');
  for (let i = 0; i < 30 && !events.some((e) => e.ev === 'result'); i++) { await sleep(100); events = await heard('', ''); }
  const answer = events.find((e) => e.ev === 'result');
  check('a script the game runs is answered by the page', answer && answer.code === '0' && answer.data === 'ran adRewardBack(1);',
        JSON.stringify(answer));
  await shot(host, '10-web-page.png');
  await host.tap('button.fm-page-close');
  for (let i = 0; i < 20 && !events.some((e) => e.ev === 'back'); i++) { await sleep(100); events = await heard('', ''); }
  check('the close button over the page takes the player back', events.some((e) => e.ev === 'back'));
  await heard('close', '');
  check('a closed page leaves no iframe', (await host.evaluate(() => document.querySelectorAll('iframe.fm-page').length)) === 0);
  // A server that takes the connection and never answers.
  const silent = net.createServer(() => {}).listen(0, '127.0.0.1');
  await new Promise((r) => silent.once('listening', r));
  const stuck = `http://127.0.0.1:${silent.address().port}/page`;
  await heard(stuck, '');
  for (let i = 0; i < 150 && !events.some((e) => e.ev === 'error'); i++) { await sleep(100); events = await heard('', ''); }
  check('a page that does not load: the game is told and the iframe is hidden', events.some((e) => e.ev === 'error' && e.code === 'timeout') &&
        (await host.evaluate(() => document.querySelector('iframe.fm-page').style.display)) === 'none', JSON.stringify(events));
  await heard('close', '');
  silent.close();
  // A link the game opens in a new tab (as after the player's tap): the game is told it opened, and the
  // tab's page cannot reach back into the game.
  fs.writeFileSync(path.join(site, 'browser-test-link.html'), '<p>a linked page</p>');
  const tabOpened = new Promise((resolve) => framing.once('targetcreated', resolve));
  const told = await host.evaluate((u) => Module.ccall('fm_web_open_url', 'number', ['string'], [u]),
                                   base + 'browser-test-link.html');
  const tabTarget = await Promise.race([tabOpened, sleep(5000).then(() => null)]);
  const tab = tabTarget ? await tabTarget.page() : null;
  let cut = null;
  if (tab) {
    await tab.waitForFunction(() => document.readyState === 'complete', { timeout: 10000 }).catch(() => {});
    cut = await tab.evaluate(() => ({ href: location.pathname, opener: window.opener === null }));
    await tab.close();
  }
  check('a link opens in a new tab, the game hears it opened, the tab has no way back to the game',
        told === 1 && cut && cut.href === '/browser-test-link.html' && cut.opener, JSON.stringify({ told, cut }));
  await framing.close();

  // A browser in Japanese: the game starts in Japanese and fetches the Japanese font only then.
  const japanese = await browser.createBrowserContext();
  const jp = await japanese.newPage();
  await jp.evaluateOnNewDocument(() => {
    Object.defineProperty(navigator, 'languages', { get: () => ['ja-JP', 'ja'] });
  });
  await jp.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await jp.goto(base);
  await firstFrame(jp);
  await jp.waitForFunction(() => performance.getEntriesByType('resource').some((e) => e.name.includes('/fonts/NotoSansCJKjp')),
                           { timeout: 15000 }).catch(() => {});
  await sleep(1500);
  const jpState = await state(jp);
  const fetched = await jp.evaluate(() => performance.getEntriesByType('resource').map((e) => e.name).filter((n) => n.includes('/fonts/')));
  check('the browser language picks the game language', jpState && jpState.language === 'jp', jpState && jpState.language);
  check('the Japanese font comes only for Japanese', fetched.some((n) => n.includes('CJKjp')) && !fetched.some((n) => n.includes('Thai')),
        fetched.map((n) => n.split('/').pop()).join(' '));
  await shot(jp, '07-japanese.png');
  await japanese.close();

  // Storage the browser refuses: the game runs and shows that it cannot save.
  const refusing = await browser.createBrowserContext();
  const denied = await refusing.newPage();
  await denied.evaluateOnNewDocument(() => {
    indexedDB.open = () => { throw new DOMException('storage is disabled', 'SecurityError'); };
  });
  await denied.setViewport({ width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
  await denied.goto(base);
  await firstFrame(denied);
  await sleep(500);
  const refused = await state(denied);
  check('refused storage: the save failure is known', refused && refused.saveFailing === true);
  await shot(denied, '08-storage-refused.png');
  await refusing.close();

  // A damaged store in the browser's storage: the game starts from a fresh one and keeps the old file aside;
  // an entry that cannot be read is dropped and the file as it was is kept aside too.
  for (const [what, text] of [['not JSON', 'not a store {'], ['a bad entry', '{"format":1,"values":{"GAME_LANGUAGE":["int","de"],"KEEP":["int",7]}}']]) {
    const damaged = await browser.createBrowserContext();
    let p = await openGame(damaged);
    await firstFrame(p);
    await p.evaluate(async (t) => {
      Module.fmPersist = () => {};  // the running game's own saves stay out of the browser's storage now
      Module.FS.writeFile('/data/prefs.json', t);
      await new Promise((done) => Module.FS.syncfs(false, done));
    }, text);
    await p.close();
    p = await openGame(damaged);
    await firstFrame(p);
    const files = await p.evaluate(() => Module.FS.readdir('/data').filter((f) => f.startsWith('prefs.json.damaged-')));
    const prefs = JSON.parse((await p.evaluate(() => window.fmGame.run('dump prefs'))).output.trim() || '{}');
    const ok = files.length === 1 && (what === 'not JSON' || (prefs.KEEP === 7 && !('GAME_LANGUAGE' in prefs)));
    check('a damaged store (' + what + ') is kept aside and the game starts', ok, files.join(' ') + ' ' + JSON.stringify(prefs).slice(0, 80));
    await damaged.close();
  }
} catch (err) {
  check('the browser test ran to its end', false, err.stack || String(err));
} finally {
  await browser.close();
  server.kill();
  fs.rmSync(profile, { recursive: true, force: true });
  for (const f of ['browser-test-script.txt', 'browser-test-page.html', 'browser-test-inner.html']) fs.rmSync(path.join(site, f), { force: true });
}
console.log(`screenshots in ${shots}`);
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
