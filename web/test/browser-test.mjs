// node web/test/browser-test.mjs SITE [OUT]: plays the built page (scripts/web's build-web/) in the
// system's headless Chromium as a phone player would, with touch taps only: the splash gives
// way to the map, map -> car garage -> level 1, the autopilot (?autopilot) parks, and after a
// reload the coins and the unlocked level are still there. Any JavaScript error or engine
// error in the console fails it. Writes level.png and timings.json into OUT (build/web-test).
import { mkdir, mkdtemp, rm, writeFile, stat } from 'node:fs/promises';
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
    if (Date.now() - start > timeout) throw new Error(`scene ${scene} did not load within ${timeout / 1000} s`);
    await new Promise((r) => setTimeout(r, 100));
  }
}

// A page that records its console into `lines`; an error line not matching `expected` is a problem.
async function openPage(browser, url, lines, { expected = null, before = null } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ ...kViewport, hasTouch: true, isMobile: true });
  if (before) await page.evaluateOnNewDocument(before);
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    const error = m.type() === 'error' || text.startsWith('[error]');
    if (error && !(expected && expected.test(text))) problems.push(`console error: ${text}`);
  });
  page.on('pageerror', (e) => problems.push(`JavaScript error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure()?.errorText}) on ${url}`));
  await page.goto(url);
  return page;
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

async function main() {
  await stat(join(site, 'index.html'));
  await mkdir(outDir, { recursive: true });
  const server = await serve(site);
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
    const page = await openPage(browser, `${server.url}index.html?autopilot`, lines);
    await page.waitForFunction('window.velmoraFirstFrameAt', { timeout: kStepTimeoutMs });
    timings.firstFrameMs = Math.round(await page.evaluate('window.velmoraFirstFrameAt'));
    timings.window = lines.find((l) => l.startsWith('[info] window: '));
    check(lines.includes('[info] scene loaded: Splash'), 'the splash shows first');

    // The subscribe link opens the settings' address in a new tab.
    await waitForScene(page, lines, 'MapChoose');
    const opened = browser.waitForTarget((t) => t.url().startsWith('https://video.velmora-parking.example/'), { timeout: kStepTimeoutMs });
    await tap(page, 'SubscribeButton');
    check(!!(await opened.catch(() => null)), 'SUBSCRIBE opens the channel in a new tab');
    await page.bringToFront();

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
    const coinsBefore = await coinsShown(page);
    await tap(page, 'ConfirmButton');
    await waitForScene(page, lines, 'CarLevel');
    check(true, 'a tap on DRIVE starts car level 1');

    // The vehicle on its way, as the player sees it.
    await new Promise((r) => setTimeout(r, 2000));
    await page.screenshot({ path: join(outDir, 'level.png') });
    check(!!(await widget(page, 'Collisions')), 'the level shows its HUD (screenshot in level.png)');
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

    await page.waitForFunction(() => Module.velmoraWidget('FinishMenu') || Module.velmoraWidget('FailedMenu') || Module.velmoraWidget('Outofterrain'),
      { timeout: kLevelTimeoutMs, polling: 250 });
    const finish = await widget(page, 'FinishMenu');
    check(!!finish, 'the autopilot completes the level');
    // Every commit is copied to IndexedDB; wait until the last copy is in before reloading.
    await page.waitForFunction(() => Module.velmoraStorage.idle(), { timeout: kStepTimeoutMs });

    lines.length = 0;
    await page.reload();
    await page.waitForFunction('window.velmoraFirstFrameAt', { timeout: kStepTimeoutMs });
    await toCarGarage(page, lines);
    check(!(await widget(page, 'Level1/Lock')), 'after a reload level 2 is still unlocked');
    const coinsAfter = await coinsShown(page);
    check(coinsAfter > coinsBefore, `after a reload the coins are kept (${coinsBefore} before the level, ${coinsAfter} after)`);
    check(lines.some((l) => /^\[info\] saved store: opened \/persist\/progress\.db \([1-9]\d* keys\)/.test(l)),
      'the reloaded page opens the saved store from the browser\'s storage');
    await page.close();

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

    // A game that cannot start says why on the page, not only in the console.
    const badStart = /^velmora-parking: option --scene takes one of/;
    const bad = await openPage(browser, `${server.url}index.html?scene=Nowhere`, [], { expected: badStart });
    await bad.waitForFunction(() => !document.getElementById('message').classList.contains('hidden'), { timeout: kStepTimeoutMs });
    const shown = await bad.evaluate(() => document.getElementById('message-text').textContent);
    check(/^The game cannot start: option --scene/.test(shown), `a scene the game does not have is refused on the page ("${shown.slice(0, 60)}…")`);
  } catch (e) {
    problems.push(`the run stopped: ${e.message}`);
  } finally {
    if (browser) await browser.close();
    await server.close();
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
