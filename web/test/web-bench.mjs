// node web/test/web-bench.mjs SITE [OUT]: the browser build's speed figures, as a player gets
// them (scripts/web --bench runs it on two cores): start to the first shown frame from a local
// server, cold (a first visit: nothing kept) and warm (again, from the offline copy), and a
// phone's frame: a standing level at "Good" at 844x390, three pixels a point, against a
// full-screen textured pass in the same page. Figures only; docs/web.md keeps them.
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from './static-server.mjs';

const site = resolve(process.argv[2] || 'build-web');
const outDir = resolve(process.argv[3] || join('build', 'web-bench'));
const chromium = process.env.VELMORA_CHROMIUM || '/usr/bin/chromium';
const kRuns = 3;
const kTimeoutMs = 120_000;
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required', '--disable-dev-shm-usage'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');

const median = (xs) => [...xs].sort((a, b) => a - b)[xs.length >> 1];

async function firstFrame(page) {
  await page.waitForFunction('window.velmoraFirstFrameAt', { timeout: kTimeoutMs });
  return page.evaluate('window.velmoraFirstFrameAt');
}

async function withBrowser(fn) {
  const profile = await mkdtemp(join(tmpdir(), 'velmora-bench-'));
  const browser = await puppeteer.launch({ executablePath: chromium, headless: true, userDataDir: profile, args, protocolTimeout: kTimeoutMs });
  try {
    return await fn(browser);
  } finally {
    await browser.close();
    await rm(profile, { recursive: true, force: true });
  }
}

async function main() {
  await mkdir(outDir, { recursive: true });
  const server = await serve(site);
  const figures = { cold: [], warm: [] };
  try {
    for (let run = 0; run < kRuns; ++run) {
      await withBrowser(async (browser) => {
        const page = await browser.newPage();
        await page.setViewport({ width: 960, height: 540, hasTouch: true, isMobile: true });
        await page.goto(`${server.url}index.html`);
        figures.cold.push(await firstFrame(page));
        await page.waitForFunction(async () => !!(await navigator.serviceWorker.ready).active && !!navigator.serviceWorker.controller,
          { timeout: kTimeoutMs, polling: 200 }).catch(() => page.reload().then(() => firstFrame(page)));
        await page.reload();
        figures.warm.push(await firstFrame(page));
      });
    }
    figures.phone = await withBrowser(async (browser) => {
      const page = await browser.newPage();
      await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true, isMobile: true });
      await page.goto(`${server.url}index.html?scene=CarLevel`);
      await page.waitForFunction(() => window.Module && Module.velmoraWidget && Module.velmoraWidget('Pause'), { timeout: kTimeoutMs, polling: 100 });
      await new Promise((r) => setTimeout(r, 3000)); // the opening sweep ends; the view stands
      const t = await page.evaluate(() => Module.velmoraTimeFrames(15));
      return { ...t, xFillPass: t.frameMs / t.fillPassMs };
    });
  } finally {
    await server.close();
  }
  figures.coldMedianMs = median(figures.cold);
  figures.warmMedianMs = median(figures.warm);
  await writeFile(join(outDir, 'bench.json'), JSON.stringify(figures, null, 2) + '\n');
  console.log(`start to first frame: cold ${figures.cold.map((v) => v.toFixed(0)).join(', ')} ms (median ${figures.coldMedianMs.toFixed(0)}); ` +
              `warm ${figures.warm.map((v) => v.toFixed(0)).join(', ')} ms (median ${figures.warmMedianMs.toFixed(0)})`);
  const p = figures.phone;
  console.log(`phone 844x390 at 3 pixels a point: drawn ${p.width}x${p.height}, a "Good" frame ${p.frameMs.toFixed(1)} ms, ` +
              `a full-screen pass ${p.fillPassMs.toFixed(1)} ms: ${p.xFillPass.toFixed(2)}x`);
}

await main();
