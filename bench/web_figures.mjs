// The page's figures, in headless Chromium over the loopback address:
//   the site's size gzipped (everything the page loads),
//   navigation to the first frame on the canvas (cold, no cache; median),
//   the frame rate the PC keeps in the show,
//   the CPU the page's renderer process (and the GPU process, which
//   composites without a GPU here) uses during the show, beside what a
//   bare canvas of the same size redrawn at every refresh costs, and while
//   a text screen stands (the loader, waiting for Escape),
//   the frame rate and the CPU in the show with the inspector's panels open.
//   node bench/web_figures.mjs SITE_DIR [LOADS] [SHOW_SECONDS]
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { gzipSync } from 'node:zlib';

import { launchChromium } from '../tests/web/browser.mjs';
import { serveSite } from '../src/frontends/web/serve.mjs';

const [siteDir, loadsText = '15', showText = '20'] = process.argv.slice(2);
if (!siteDir) {
  process.stderr.write('usage: node bench/web_figures.mjs SITE_DIR [LOADS] [SHOW_SECONDS]\n');
  process.exit(2);
}
const loads = Number(loadsText);
const showSeconds = Number(showText);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serveSite(siteDir);
const origin = `http://127.0.0.1:${server.address().port}/`;
const browser = await launchChromium();
try {
  // What the page loads, as the loopback server logged it in a load.
  const page = await browser.newPage();
  const loaded = new Set();
  page.on('requestfinished', (request) => {
    if (request.url().startsWith(origin)) loaded.add(new URL(request.url()).pathname);
  });
  await page.goto(origin);
  await page.waitForFunction(() => window.unchained.drawn >= 0);
  let raw = 0;
  let gzipped = 0;
  const files = [];
  for (const name of [...loaded].sort()) {
    const bytes = readFileSync(path.join(siteDir, name === '/' ? 'index.html' : name));
    const packed = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += packed;
    files.push(`${name} ${(bytes.length / 1000).toFixed(1)} kB (${(packed / 1000).toFixed(1)} kB gzipped)`);
  }
  console.log(`site: ${(raw / 1000).toFixed(1)} kB, ${(gzipped / 1000).toFixed(1)} kB gzipped: ${files.join(', ')}`);
  await page.close();

  // Navigation to the first frame drawn, from a cold start each time.
  const firsts = [];
  for (let i = 0; i < loads; ++i) {
    const context = await browser.createBrowserContext();
    const fresh = await context.newPage();
    await fresh.setCacheEnabled(false);
    await fresh.goto(origin);
    await fresh.waitForFunction(() => performance.getEntriesByName('unchained-first-frame').length > 0);
    firsts.push(await fresh.evaluate(() => performance.getEntriesByName('unchained-first-frame')[0].startTime));
    await context.close();
  }
  console.log(`navigation -> first frame: median ${median(firsts).toFixed(1)} ms, ` +
    `min ${Math.min(...firsts).toFixed(1)}, max ${Math.max(...firsts).toFixed(1)} ms over ${loads} cold loads`);

  const cdp = await browser.target().createCDPSession();
  const cpu = async () => (await cdp.send('SystemInfo.getProcessInfo')).processInfo;
  // The share of a core each kind of process used from `before` to `after`.
  const shares = (before, after, seconds) => {
    const used = {};
    for (const process of after) {
      const was = before.find((p) => p.id === process.id);
      const share = (100 * (process.cpuTime - (was ? was.cpuTime : 0))) / seconds;
      used[process.type] = Math.max(used[process.type] ?? 0, share);
    }
    return used;
  };

  // A text screen that stands: the loader, complete after 3 s, waiting.
  const loader = await browser.newPage();
  for (const other of await browser.pages()) if (other !== loader) await other.close();
  await loader.goto(origin);
  await sleep(4000);
  const loaderBefore = await cpu();
  await sleep(showSeconds * 500);
  const loaderUsed = shares(loaderBefore, await cpu(), showSeconds / 2);
  console.log(`CPU while the loader stands, % of one core: renderer ${loaderUsed.renderer.toFixed(2)} %, ` +
    `GPU ${(loaderUsed.GPU ?? 0).toFixed(2)} %`);

  // The show: its frame rate, and the CPU the processes use meanwhile.
  const show = await browser.newPage();
  await loader.close();
  await show.goto(`${origin}?keys=1:%2Besc,1:-esc`);
  await show.waitForFunction(() => document.getElementById('screen').width === 320, { timeout: 10000 });
  await sleep(1000);
  const before = await cpu();
  const [frame0, time0] = await show.evaluate(() => [window.unchained.frame, performance.now()]);
  await sleep(showSeconds * 1000);
  const [frame1, time1] = await show.evaluate(() => [window.unchained.frame, performance.now()]);
  const after = await cpu();
  const seconds = (time1 - time0) / 1000;
  console.log(`frame rate in the show: ${((frame1 - frame0) / seconds).toFixed(3)} frames a second over ` +
    `${seconds.toFixed(1)} s`);
  const used = shares(before, after, seconds);
  const shown = Object.entries(used).filter(([, share]) => share >= 0.1)
    .map(([type, share]) => `${type} ${share.toFixed(2)} %`).join(', ');
  console.log(`CPU during the show, busiest process of each kind, % of one core: ${shown}`);

  // The same with the inspector's panels open.
  const [width, height] = await show.$eval('#screen', (canvas) => [canvas.style.width, canvas.style.height]);
  await show.click('#inspect');
  await show.waitForFunction(() => window.unchained.inspected >= 0);
  await sleep(1000);
  const inspectBefore = await cpu();
  const [frame2, time2] = await show.evaluate(() => [window.unchained.frame, performance.now()]);
  await sleep(showSeconds * 1000);
  const [frame3, time3] = await show.evaluate(() => [window.unchained.frame, performance.now()]);
  const inspectSeconds = (time3 - time2) / 1000;
  const inspectUsed = shares(inspectBefore, await cpu(), inspectSeconds);
  console.log(`with the inspector open: ${((frame3 - frame2) / inspectSeconds).toFixed(3)} frames a second; CPU ` +
    Object.entries(inspectUsed).filter(([, share]) => share >= 0.1)
      .map(([type, share]) => `${type} ${share.toFixed(2)} %`).join(', '));

  // For comparison, what this browser spends on any canvas of that size
  // redrawn at every display refresh, with nothing computed.
  const reference = await browser.newPage();
  await show.close();
  await reference.setContent(`<body style="margin:0;background:#000"><canvas width="320" height="200"
    style="width:${width};height:${height};image-rendering:pixelated"></canvas></body>`);
  await reference.evaluate(() => {
    const context = document.querySelector('canvas').getContext('2d', { alpha: false });
    const image = new ImageData(320, 200);
    let n = 0;
    const draw = () => {
      requestAnimationFrame(draw);
      image.data[(4 * n++) % image.data.length] = 255;
      context.putImageData(image, 0, 0);
    };
    requestAnimationFrame(draw);
  });
  await sleep(1000);
  const referenceBefore = await cpu();
  await sleep(showSeconds * 1000);
  const referenceUsed = shares(referenceBefore, await cpu(), showSeconds);
  console.log(`the same, a bare 320x200 canvas redrawn every refresh (${width} x ${height}): ` +
    `renderer ${referenceUsed.renderer.toFixed(2)} %, GPU ${(referenceUsed.GPU ?? 0).toFixed(2)} %`);
} finally {
  await browser.close();
  server.close();
}
