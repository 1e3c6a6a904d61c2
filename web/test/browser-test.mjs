// node web/test/browser-test.mjs SITE [OUT]: plays the built page (scripts/web's build-web/) in the
// system's headless Chromium as a phone player would, with touch taps only: the splash gives
// way to the map, map -> car garage -> level 1, hidden and shown again mid-level, the autopilot
// (?autopilot) parks, and after a reload the coins and the unlocked level are still there. The
// progress goes out as a file and into a second phone; odd storage (a record not ours, a
// storage that never answers, none at all) still plays; then the server stops and the game
// starts and plays from its offline copy. The full-screen button never covers what a screen
// shows. Any JavaScript error, engine error or missing file fails it, and so does any warning
// on a clean first start. Writes level.png and timings.json into OUT (build/web-test).
import { mkdir, mkdtemp, rm, writeFile, readFile, stat } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './static-server.mjs';

const site = resolve(process.argv[2] || 'build-web');
const outDir = resolve(process.argv[3] || join('build', 'web-test'));
const chromium = process.env.VELMORA_CHROMIUM || '/usr/bin/chromium';
// Room for a slow software rasteriser on two busy cores; a run takes well under a minute.
const kStepTimeoutMs = 60_000;
const kLevelTimeoutMs = 180_000;
const kViewport = { width: 960, height: 540 };
const kFrameSamples = 60;

const problems = [];
let passed = 0;
function check(ok, what) {
  if (ok) {
    passed++;
    console.log(`ok - ${what}`);
  } else {
    problems.push(what);
    console.log(`not ok - ${what}`);
  }
  return ok;
}

// The page's automation bridge: a UI object by name, as the page shows it, or null.
const widget = (page, name) => page.evaluate((n) => (window.Module && Module.velmoraWidget ? Module.velmoraWidget(n) : null), name);

async function waitForWidget(page, name, timeout = kStepTimeoutMs) {
  await page.waitForFunction((n) => window.Module && Module.velmoraWidget && Module.velmoraWidget(n), { timeout, polling: 100 }, name);
  return widget(page, name);
}

// A finger on the middle of a widget: touch events only, never the mouse.
async function tap(page, name) {
  const w = await waitForWidget(page, name);
  await page.touchscreen.tap(w.x + w.width / 2, w.y + w.height / 2);
  return w;
}

async function waitForScene(page, lines, scene, timeout = kStepTimeoutMs) {
  const wanted = `[info] scene loaded: ${scene}`;
  const start = Date.now();
  while (!lines.some((l) => l === wanted)) {
    if (Date.now() - start > timeout) throw new Error(`scene ${scene} did not load within ${timeout / 1000} s; last lines: ${lines.slice(-8).join(' | ')}`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// A page that records its console into `lines`; an error line not matching `expected` is a
// problem, and so is any warning while `clean` (a first start with nothing odd about it).
async function openPage(browser, url, lines, { expected = null, before = null, clean = false } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ ...kViewport, hasTouch: true, isMobile: true });
  if (before) await page.evaluateOnNewDocument(before);
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    const error = m.type() === 'error' || text.startsWith('[error]');
    const warning = m.type() === 'warn' || m.type() === 'warning' || text.startsWith('[warning]');
    if (error && !(expected && expected.test(text))) problems.push(`console error: ${text}`);
    else if (warning && clean && page.velmoraClean) problems.push(`warning on a clean first start: ${text}`);
  });
  page.velmoraClean = clean;
  page.on('pageerror', (e) => problems.push(`JavaScript error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure()?.errorText}) on ${url}`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`missing file: ${r.url()} (${r.status()}) on ${url}`); });
  await page.goto(url);
  return page;
}

// The page's full-screen button, where it shows, covers nothing the screen shows or takes a tap
// on (what fills a quarter of the screen or more is background). The game looks for its spot
// every few frames: a screen just changed gets a moment to move it.
async function fullscreenClear(page, where) {
  const look = () => page.evaluate(() => {
    const b = document.getElementById('fullscreen');
    if (b.classList.contains('hidden')) return { shown: false, over: [] };
    const r = b.getBoundingClientRect();
    const background = 0.25 * innerWidth * innerHeight;
    const over = Module.velmoraDrawn().filter((w) => w.width * w.height < background &&
      w.x < r.right && r.left < w.x + w.width && w.y < r.bottom && r.top < w.y + w.height);
    return { shown: true, over: over.map((w) => w.name) };
  });
  let found = await look();
  for (let i = 0; i < 20 && found.over.length; ++i) {
    await new Promise((r) => setTimeout(r, 100));
    found = await look();
  }
  check(found.over.length === 0, `${where}: the full-screen button covers nothing (${found.shown ? 'shown' : 'hidden'}${found.over.length ? ', over ' + found.over.join(', ') : ''})`);
  return found;
}

// What the level clock shows.
const clockText = (page) => page.evaluate(() => Module.velmoraWidget('TimeDownMenu')?.text ?? null);

// The page hidden (another app in front) or shown again, as the browser tells it.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, 'hidden', { value: h, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
}, hidden);

// Settings -> PHONE on the map screen.
async function openPhoneSettings(page, lines) {
  await waitForScene(page, lines, 'MapChoose');
  await tap(page, 'SettingsButton');
  await tap(page, 'DeviceButton');
  await waitForWidget(page, 'ProgressSize');
}

// Through the menus to the car garage's level list, by touch.
async function toCarGarage(page, lines) {
  await waitForScene(page, lines, 'MapChoose');
  await waitForWidget(page, 'NewMapButton');
  await tap(page, 'NewMapButton');
  await waitForScene(page, lines, 'MapNew');
  await tap(page, 'CarsButton');
  await waitForScene(page, lines, 'Garage Car');
  await waitForWidget(page, 'Level0');
}

async function coinsShown(page) {
  await tap(page, 'Level0');
  const coins = await waitForWidget(page, 'CarSelectMenu/CoinsBox/TotalScore');
  return Number(coins.text);
}

// The progress file the page hands out, as bytes: the test keeps what the page makes a link to.
const keepDownloads = () => {
  window.velmoraDownloads = [];
  const make = URL.createObjectURL;
  URL.createObjectURL = (blob) => { window.velmoraDownloads.push(blob); return make.call(URL, blob); };
};
const lastDownload = (page) => page.evaluate(async () => {
  const blob = window.velmoraDownloads[window.velmoraDownloads.length - 1];
  return blob ? Array.from(new Uint8Array(await blob.arrayBuffer())) : null;
});

async function main() {
  await stat(join(site, 'index.html'));
  await mkdir(outDir, { recursive: true });
  let server = await serve(site);
  const profile = await mkdtemp(join(tmpdir(), 'velmora-web-'));
  // SwiftShader: WebGL 2 on the CPU. /tmp, not a small /dev/shm of a container, for shared memory.
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
    '--disable-dev-shm-usage'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox'); // Chromium refuses root without it
  const timings = {};
  let browser = null;
  try {
    browser = await puppeteer.launch({
      executablePath: chromium, headless: true, userDataDir: profile, args, protocolTimeout: kLevelTimeoutMs, timeout: kStepTimeoutMs });
    const lines = [];
    const page = await openPage(browser, `${server.url}index.html?autopilot`, lines, { clean: true, before: keepDownloads });
    await page.waitForFunction('window.velmoraFirstFrameAt', { timeout: kStepTimeoutMs });
    timings.firstFrameMs = Math.round(await page.evaluate('window.velmoraFirstFrameAt'));
    timings.window = lines.find((l) => l.startsWith('[info] window: '));
    check(lines.includes('[info] scene loaded: Splash'), 'the splash shows first');

    // The subscribe link opens the settings' address in a new tab.
    await waitForScene(page, lines, 'MapChoose');
    await fullscreenClear(page, 'the map screen');
    const opened = browser.waitForTarget((t) => t.url().startsWith('https://video.velmora-parking.example/'), { timeout: kStepTimeoutMs });
    await tap(page, 'SubscribeButton');
    const channel = await opened.catch(() => null);
    check(!!channel, 'SUBSCRIBE opens the channel in a new tab');
    // The tab in front hid the game (it waits meanwhile); closed, the game is in front again.
    const channelPage = channel && (await channel.page().catch(() => null));
    if (channelPage) await channelPage.close();
    await page.bringToFront();
    await page.waitForFunction(() => document.visibilityState === 'visible', { timeout: kStepTimeoutMs });

    // A notch on the left, as the page's safe-area insets report it: the controls move out of it.
    await page.evaluate(() => { document.getElementById('safe-area').style.paddingLeft = '60px'; });
    const clear = await page.waitForFunction(() => { const w = Module.velmoraWidget('SubscribeButton'); return w && w.x >= 60; },
      { timeout: kStepTimeoutMs, polling: 100 }).catch(() => null);
    const subscribe = await widget(page, 'SubscribeButton');
    check(!!clear, `a notch on the left keeps SUBSCRIBE out of it (its left edge at ${subscribe && subscribe.x.toFixed(1)} CSS px)`);
    await page.evaluate(() => { document.getElementById('safe-area').style.paddingLeft = ''; });

    await toCarGarage(page, lines);
    check(true, 'the splash gives way to the map; taps reach the car garage');
    check(!!(await widget(page, 'Level1/Lock')), 'a first run has level 2 locked');
    await fullscreenClear(page, 'the car garage');
    const coinsBefore = await coinsShown(page);
    await fullscreenClear(page, 'the vehicle panel');
    await tap(page, 'ConfirmButton');
    await waitForScene(page, lines, 'CarLevel');
    check(true, 'a tap on DRIVE starts car level 1');
    page.velmoraClean = false; // the level's own ups and downs follow

    // The vehicle on its way, as the player sees it.
    await new Promise((r) => setTimeout(r, 2000));
    await page.screenshot({ path: join(outDir, 'level.png') });
    check(!!(await widget(page, 'Collisions')), 'the level shows its HUD (screenshot in level.png)');
    await fullscreenClear(page, 'the level');
    // The frame time a player gets here: requestAnimationFrame intervals while driving.
    timings.frameMs = await page.evaluate(
      (samples) => new Promise((done) => {
        const times = [];
        const tick = (t) => {
          times.push(t);
          if (times.length < samples + 1) requestAnimationFrame(tick);
          else {
            const gaps = times.slice(1).map((v, i) => v - times[i]).sort((a, b) => a - b);
            done({ median: gaps[gaps.length >> 1], p95: gaps[Math.floor(gaps.length * 0.95)] });
          }
        };
        requestAnimationFrame(tick);
      }), kFrameSamples);

    // Another app in front: the level pauses and its clock stands; back again, it goes on.
    await page.waitForFunction(() => Module.velmoraWidget('Pause'), { timeout: kStepTimeoutMs, polling: 100 });
    // The pause panel puts the clock away while it is in front: read it on each side of the hiding.
    const heldAt = await clockText(page);
    await setHidden(page, true);
    const paused = await waitForWidget(page, 'PauseMenu').catch(() => null);
    await new Promise((r) => setTimeout(r, 3000));
    await setHidden(page, false);
    const resumed = await page.waitForFunction(() => !Module.velmoraWidget('PauseMenu'), { timeout: kStepTimeoutMs, polling: 100 }).catch(() => null);
    await page.waitForFunction(() => Module.velmoraWidget('TimeDownMenu'), { timeout: kStepTimeoutMs, polling: 50 }).catch(() => null);
    const stillAt = await clockText(page);
    const seconds = (t) => (t ? t.split(':').reduce((m, s) => m * 60 + Number(s), 0) : NaN);
    check(!!paused && seconds(heldAt) - seconds(stillAt) <= 1,
      `hidden, the level pauses and its clock holds (${heldAt} then ${stillAt} after 3 s hidden)`);
    check(!!resumed, 'shown again, the level goes on');

    await page.waitForFunction(() => Module.velmoraWidget('FinishMenu') || Module.velmoraWidget('FailedMenu') || Module.velmoraWidget('Outofterrain'),
      { timeout: kLevelTimeoutMs, polling: 250 });
    const finish = await widget(page, 'FinishMenu');
    check(!!finish, 'the autopilot completes the level');
    await fullscreenClear(page, 'the level-complete panel');
    // Every commit is copied to IndexedDB; wait until the last copy is in before reloading.
    await page.waitForFunction(() => Module.velmoraStorage.idle(), { timeout: kStepTimeoutMs });

    // A record in the page's storage that is not the game's, beside the player's progress.
    await page.evaluate(() => new Promise((done, fail) => {
      const open = indexedDB.open('/persist');
      open.onsuccess = () => {
        const tx = open.result.transaction(['FILE_DATA'], 'readwrite');
        tx.objectStore('FILE_DATA').put({ timestamp: new Date(), mode: 33206, contents: 'not bytes' }, '/persist/odd');
        tx.oncomplete = () => { open.result.close(); done(); };
        tx.onerror = () => fail(tx.error);
      };
      open.onerror = () => fail(open.error);
    }));

    lines.length = 0;
    await page.reload();
    await page.waitForFunction('window.velmoraFirstFrameAt', { timeout: kStepTimeoutMs });
    await toCarGarage(page, lines);
    check(!(await widget(page, 'Level1/Lock')), 'after a reload level 2 is still unlocked');
    const coinsAfter = await coinsShown(page);
    check(coinsAfter > coinsBefore, `after a reload the coins are kept (${coinsBefore} before the level, ${coinsAfter} after)`);
    check(lines.some((l) => /^\[info\] saved store: opened \/persist\/progress\.db \([1-9]\d* keys\)/.test(l)),
      'the reloaded page opens the saved store from the browser\'s storage');
    check(lines.some((l) => /skipped a record .* not the game's: \/persist\/odd/.test(l)), 'a record that is not the game\'s is skipped, the progress kept');

    // The progress out as a file...
    await page.goto(`${server.url}index.html`);
    lines.length = 0;
    await openPhoneSettings(page, lines);
    const size = await widget(page, 'ProgressSize');
    check(/SAVED PROGRESS\s+\d+ KB/.test(size.text), `settings show the saved progress's size ("${size.text}")`);
    await tap(page, 'ExportButton');
    await page.waitForFunction(() => window.velmoraDownloads.length > 0, { timeout: kStepTimeoutMs });
    const exported = await lastDownload(page);
    const exportFile = join(outDir, 'velmora-progress.db');
    await writeFile(exportFile, Buffer.from(exported));
    check(Buffer.from(exported.slice(0, 15)).toString() === 'SQLite format 3', `EXPORT hands out the progress as a file (${exported.length} bytes)`);
    await page.close();

    // ...and into another phone, after a file that is not a progress is refused with the reason.
    const phone = await browser.createBrowserContext();
    const other = [];
    const second = await openPage(phone, `${server.url}index.html`, other, { clean: true });
    await openPhoneSettings(second, other);
    second.velmoraClean = false; // the refused file is a warning
    const pick = async (file) => {
      const [chooser] = await Promise.all([second.waitForFileChooser({ timeout: kStepTimeoutMs }), tap(second, 'ImportButton')]);
      await chooser.accept([file]);
    };
    await pick(join(site, 'index.html'));
    const refusal = await second.waitForFunction(() => /^NOT IMPORTED: /.test(Module.velmoraWidget('ExchangeStatus')?.text || ''),
      { timeout: kStepTimeoutMs, polling: 100 }).then(() => widget(second, 'ExchangeStatus')).catch(() => null);
    check(!!refusal && /not a saved progress/.test(refusal.text), `a file that is not a progress is refused with the reason ("${refusal?.text}")`);
    await pick(exportFile);
    const taken = await second.waitForFunction(() => /^PROGRESS IMPORTED/.test(Module.velmoraWidget('ExchangeStatus')?.text || ''),
      { timeout: kStepTimeoutMs, polling: 100 }).catch(() => null);
    check(!!taken, 'IMPORT takes the exported progress in');
    await tap(second, 'DevicePanelClose');
    await toCarGarage(second, other);
    const coinsImported = await coinsShown(second);
    check(coinsImported === coinsAfter && !(await widget(second, 'Level1/Lock')),
      `the second phone has the first one's progress (${coinsImported} coins, level 2 open)`);
    await phone.close();

    // Storage that never answers: the game plays in memory after a while, and says so.
    const hung = [];
    const hungMessage = /^\[error\] saved store: the browser keeps no files for this page \(its storage did not answer within/;
    const stalled = await openPage(browser, `${server.url}index.html`, hung, {
      expected: hungMessage,
      before: () => { IDBFactory.prototype.open = function () { return {}; }; },
    });
    await waitForScene(stalled, hung, 'MapChoose', kStepTimeoutMs);
    check(hung.some((l) => hungMessage.test(l)), 'a storage that never answers: the game starts, in memory, and says so');
    await stalled.close();

    // A browser that keeps nothing for the page (private mode, storage off): the game still
    // starts, its progress in memory, and says so.
    const refused = [];
    const memoryOnly = /^\[error\] saved store: the browser keeps no files for this page .*stays in memory/;
    const bare = await openPage(browser, `${server.url}index.html`, refused, {
      expected: memoryOnly,
      before: () => Object.defineProperty(window, 'indexedDB', { value: undefined }),
    });
    await waitForScene(bare, refused, 'MapChoose');
    check(refused.some((l) => memoryOnly.test(l)), 'without IndexedDB the game plays in memory and says so');
    await bare.close();

    // A game that cannot start says why on the page, not only in the console.
    const badStart = /^velmora-parking: option --scene takes one of/;
    const bad = await openPage(browser, `${server.url}index.html?scene=Nowhere`, [], { expected: badStart });
    await bad.waitForFunction(() => !document.getElementById('message').classList.contains('hidden'), { timeout: kStepTimeoutMs });
    const shown = await bad.evaluate(() => document.getElementById('message-text').textContent);
    check(/^The game cannot start: option --scene/.test(shown), `a scene the game does not have is refused on the page ("${shown.slice(0, 60)}…")`);
    await bad.close();

    // Offline: the first visit left a copy of every file; with the server gone the game
    // starts again from it and plays.
    const offline = [];
    const warm = await openPage(browser, `${server.url}index.html?autopilot`, offline);
    await warm.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.ready;
      return !!registration.active && !!navigator.serviceWorker.controller;
    }, { timeout: kStepTimeoutMs, polling: 200 });
    await server.close();
    server = null;
    offline.length = 0;
    await warm.reload();
    await warm.waitForFunction('window.velmoraFirstFrameAt', { timeout: kStepTimeoutMs });
    await toCarGarage(warm, offline);
    await tap(warm, 'Level0');
    await tap(warm, 'ConfirmButton');
    await waitForScene(warm, offline, 'CarLevel');
    check(!!(await waitForWidget(warm, 'Collisions').catch(() => null)), 'with the server stopped the game starts from its offline copy and plays');
  } catch (e) {
    problems.push(`the run stopped: ${e.message}`);
  } finally {
    if (browser) await browser.close();
    if (server) await server.close();
    await rm(profile, { recursive: true, force: true });
  }
  await writeFile(join(outDir, 'timings.json'), JSON.stringify(timings, null, 2) + '\n');
  console.log(`${timings.window}`);
  console.log(`timings: first frame ${timings.firstFrameMs} ms after navigation; frame median ${timings.frameMs?.median?.toFixed(1)} ms, 95th percentile ${timings.frameMs?.p95?.toFixed(1)} ms`);
  for (const p of problems) console.log(`problem: ${p}`);
  const failed = problems.length;
  console.log(`web: ${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

await main().catch((e) => {
  console.log(`web: the test could not run: ${e.stack || e}`);
  console.log(`web: ${passed} passed, 1 failed`);
  process.exit(1);
});
