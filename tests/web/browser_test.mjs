// The page in headless Chromium, served from the loopback address, driven
// as a person would: the loader at 3 s, Escape to the show, its pace,
// the member chord, the report, a run again, touch, the screenshot, the
// inspector and a refused address. Whatever the page draws is checked against the native
// program given the same key bytes at the same display frames.
//   node --test browser_test.mjs   with UNCHAINED_SITE and UNCHAINED_NATIVE
// Exits 77 (skipped) without Chromium or without puppeteer-core installed,
// or 1 where UNCHAINED_REQUIRE_BROWSER is set (CI, which installed them).
import assert from 'node:assert/strict';
import { after, before, test as nodeTest } from 'node:test';

const test = (name, body) => nodeTest(name, { timeout: 60000 }, body);

import { firstDifference, runNative } from './native.mjs';
import { readPng } from './png.mjs';

const site = process.env.UNCHAINED_SITE;
const native = process.env.UNCHAINED_NATIVE;
assert.ok(site && native, 'UNCHAINED_SITE and UNCHAINED_NATIVE must name the site and the native program');

const SKIPPED = process.env.UNCHAINED_REQUIRE_BROWSER ? 1 : 77;
let browserModule;
try {
  browserModule = await import('./browser.mjs');
} catch (error) {
  process.stderr.write(`skipped: puppeteer-core is not installed (npm ci in tests/web): ${error.message}\n`);
  process.exit(SKIPPED);
}
const { haveChromium, launchChromium, chromiumPath } = browserModule;
if (!haveChromium()) {
  process.stderr.write(`skipped: no Chromium at ${chromiumPath}\n`);
  process.exit(SKIPPED);
}
const { serveSite } = await import('../../src/frontends/web/serve.mjs');

const FRAME_RATE = 25175000 / (800 * 449);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let server;
let browser;
let origin;

before(async () => {
  server = await serveSite(site);
  origin = `http://127.0.0.1:${server.address().port}/`;
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh page at `query`, with every console error and uncaught
// exception it raises kept in `page.errors`.
async function openPage(query = '') {
  const page = await browser.newPage();
  page.errors = [];
  page.on('console', (entry) => {
    if (entry.type() === 'error') page.errors.push(`console: ${entry.text()}`);
  });
  page.on('pageerror', (error) => page.errors.push(`uncaught: ${error.message}`));
  page.on('requestfailed', (request) => page.errors.push(`request failed: ${request.url()}`));
  await page.goto(origin + query);
  return page;
}

async function closePage(page) {
  assert.deepEqual(page.errors, [], 'the page reported errors');
  await page.close();
}

const pageStatus = (page) => page.evaluate(() => ({ ...window.unchained, console: [] }));

async function waitFor(page, predicate, timeout = 5000, ...args) {
  await page.waitForFunction(predicate, { timeout, polling: 20 }, ...args);
}

// The canvas as drawn, with the number of the frame on it and the key
// bytes the PC has had, all taken in one go.
async function drawn(page) {
  const taken = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, rgba: btoa(binary), frame: window.unchained.drawn,
      keyLog: window.unchained.keyLog };
  });
  return { ...taken, rgba: Buffer.from(taken.rgba, 'base64') };
}

// The key bytes the page logged, as a native key script.
function keyScript(keyLog) {
  return keyLog.map(([frame, byte]) => `${frame}:${byte & 0x80 ? '-' : '+'}0x${(byte & 0x7f).toString(16)}`).join(',');
}

// Checks a drawn canvas against the native program run with the same key
// bytes (and `args`); the native frame for further comparisons.
function assertNativeFrame(picture, args = []) {
  const reference = runNative(native,
    { keys: keyScript(picture.keyLog), frames: [picture.frame], args, limit: picture.frame + 1 });
  const frame = reference.frames.get(picture.frame);
  assert.equal(firstDifference(picture, frame), null, `display frame ${picture.frame} differs from the native one`);
  return frame;
}

test('loader at 3 s, Escape to the show at 70.086 Hz, Escape to the report, a key to run again', async () => {
  const page = await openPage();
  await waitFor(page, () => window.unchained.drawn >= 0);
  const firstFrameAt = await page.evaluate(() => performance.getEntriesByName('unchained-first-frame')[0].startTime);
  await page.evaluate((at) => new Promise((resolve) => setTimeout(resolve, at - performance.now())), 3000);
  const loader = await drawn(page);
  const seconds = (3000 - firstFrameAt) / 1000;
  assert.ok(Math.abs(loader.frame - seconds * FRAME_RATE) < 0.1 * FRAME_RATE,
    `frame ${loader.frame} on show ${seconds.toFixed(2)} s after the first`);
  assertNativeFrame(loader);
  // At 3 s the loader screen stands complete.
  const completeLoader = runNative(native, { frames: [210], limit: 211 }).frames.get(210);
  assert.equal(firstDifference(loader, completeLoader), null, 'the loader screen is not on show at 3 s');

  await page.keyboard.press('Escape');
  await waitFor(page, () => document.getElementById('screen').width === 320);
  assert.deepEqual(await page.$eval('#screen', (c) => [c.width, c.height]), [320, 200]);

  const [startFrame, startTime] = await page.evaluate(() => [window.unchained.frame, performance.now()]);
  await sleep(5000);
  const [endFrame, endTime] = await page.evaluate(() => [window.unchained.frame, performance.now()]);
  const rate = ((endFrame - startFrame) * 1000) / (endTime - startTime);
  assert.ok(Math.abs(rate - FRAME_RATE) <= 0.5, `${rate.toFixed(3)} frames a second`);
  assertNativeFrame(await drawn(page));

  await page.keyboard.press('Escape');
  await waitFor(page, () => window.unchained.state === 'ended', 4000);
  const status = await page.evaluate(() => window.unchained);
  assert.equal(status.exitCode, 0);
  const reference = runNative(native, { keys: keyScript(status.keyLog) });
  assert.deepEqual(Buffer.from(status.console), reference.console, 'console bytes differ from the native ones');
  const report = await page.$eval('#report-text', (element) => element.textContent);
  assert.equal(report, reference.console.toString('latin1').replaceAll('\r', ''));
  assert.ok(await page.$eval('#report', (element) => !element.hidden && element.offsetHeight > 0));
  assert.match(await page.$eval('#again', (element) => element.textContent), /press a key to run again/i);
  const last = await drawn(page);
  assert.deepEqual([last.width, last.height], [720, 400]);
  assert.ok(last.rgba.some((v, i) => (i & 3) !== 3 && v !== 0), 'the last screen is blank');
  // DOS waits at its prompt meanwhile, its cursor blinking, as natively.
  await sleep(500);
  const atPrompt = await drawn(page);
  assert.ok(atPrompt.frame > last.frame + 20, `frame ${atPrompt.frame}, half a second after ${last.frame}`);
  assertNativeFrame(atPrompt);

  await page.keyboard.press('Space');
  await waitFor(page, () => window.unchained.state === 'running' && window.unchained.runs === 2);
  assert.ok(await page.$eval('#report', (element) => element.hidden));
  // The Space that started the run is not the new run's: no key bytes yet.
  await sleep(300);
  assert.deepEqual((await pageStatus(page)).keyLog, []);
  await closePage(page);
});

test('behind another tab the PC waits, and back in front it goes on at its pace, without catching up', async () => {
  const page = await openPage();
  await waitFor(page, () => window.unchained.drawn >= 70);
  const other = await browser.newPage();
  await other.bringToFront();
  await waitFor(page, () => document.visibilityState === 'hidden');
  const hiddenAt = (await pageStatus(page)).frame;
  await sleep(2000);
  assert.ok((await pageStatus(page)).frame - hiddenAt <= 2, 'the PC ran on in a hidden tab');
  await page.bringToFront();
  await waitFor(page, () => document.visibilityState === 'visible');
  const [backAt, backTime] = await page.evaluate(() => [window.unchained.frame, performance.now()]);
  await sleep(1000);
  const [laterAt, laterTime] = await page.evaluate(() => [window.unchained.frame, performance.now()]);
  // Two seconds hidden would be 140 frames to catch up; the clock was set anew instead.
  assert.ok(laterAt - hiddenAt < 1.5 * FRAME_RATE, `${laterAt - hiddenAt} frames a second after coming back`);
  const rate = ((laterAt - backAt) * 1000) / (laterTime - backTime);
  assert.ok(Math.abs(rate - FRAME_RATE) < 5, `${rate.toFixed(1)} frames a second after coming back`);
  await other.close();
  await closePage(page);
});

test('the member chord on the loader changes the scroll text', async () => {
  const page = await openPage();
  await waitFor(page, () => window.unchained.drawn >= 180, 6000);
  await page.keyboard.down('ControlLeft');
  await page.keyboard.down('KeyW');
  await sleep(50);
  await page.keyboard.up('KeyW');
  await page.keyboard.up('ControlLeft');
  await sleep(50);
  await page.keyboard.press('Escape');
  await waitFor(page, () => document.getElementById('screen').width === 320);
  await sleep(2500);
  const show = await drawn(page);
  const bytes = show.keyLog.map(([, byte]) => byte);
  assert.deepEqual(bytes, [0x1d, 0x11, 0x91, 0x9d, 0x01, 0x81]);
  const withChord = assertNativeFrame(show);
  const chordless = keyScript(show.keyLog.filter(([, byte]) => (byte & 0x7f) !== 0x1d && (byte & 0x7f) !== 0x11));
  const withoutChord = runNative(native, { keys: chordless, frames: [show.frame], limit: show.frame + 1 }).frames.get(show.frame);
  assert.notEqual(firstDifference(withChord, withoutChord), null, 'the chord made no difference to the show');
  await closePage(page);
});

test('touch: a tap is Escape, the on-screen keys send Space, + and −', async () => {
  const page = await openPage('?rows=50');
  await waitFor(page, () => window.unchained.drawn >= 150, 6000);
  const box = await (await page.$('#stage')).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 3);
  await waitFor(page, () => document.getElementById('screen').width === 320);
  assert.ok(await page.$eval('#touch-keys', (element) => !element.hidden));
  for (const label of ['Keypad plus', 'Keypad minus', 'Space']) {
    const key = await (await page.$(`#touch-keys button[aria-label="${label}"]`)).boundingBox();
    await page.touchscreen.tap(key.x + key.width / 2, key.y + key.height / 2);
    await sleep(100);
  }
  const show = await drawn(page);
  assert.deepEqual(show.keyLog.map(([, byte]) => byte), [0x01, 0x81, 0x4e, 0xce, 0x4a, 0xca, 0x39, 0xb9]);
  assertNativeFrame(show, ['--text-rows', '50']);
  await closePage(page);
});

// Clicks Screenshot and takes the file the page would save: its name, the
// PNG read, and the key bytes the PC had had.
async function screenshot(page) {
  const saved = await page.evaluate(async () => {
    const clicked = new Promise((resolve) => {
      HTMLAnchorElement.prototype.click = function click() { resolve({ name: this.download, href: this.href }); };
    });
    document.getElementById('screenshot').click();
    const { name, href } = await clicked;
    const bytes = new Uint8Array(await (await fetch(href)).arrayBuffer());
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return { name, png: btoa(binary), keyLog: window.unchained.keyLog };
  });
  return { ...saved, shot: readPng(Buffer.from(saved.png, 'base64')), frame: Number(saved.name.match(/\d+/)[0]) };
}

test('the screenshot is a PNG at 4:3 of the picture on show', async () => {
  const page = await openPage();
  await waitFor(page, () => window.unchained.drawn >= 160, 6000);
  const saved = await screenshot(page);
  assert.match(saved.name, /^unchained-\d{6}\.png$/);
  const { shot } = saved;
  assert.deepEqual([shot.width, shot.height], [1600, 1200]);
  // Each text dot is a whole block of the shot: the frame is there at 4:3.
  const { frame } = saved;
  const native720 = runNative(native, { frames: [frame], limit: frame + 1 }).frames.get(frame);
  for (const [x, y] of [[20, 20], [360, 200], [700, 390], [100, 300]]) {
    const sx = Math.floor(((x + 0.5) * 1600) / 720);
    const sy = Math.floor(((y + 0.5) * 1200) / 400);
    assert.deepEqual([...shot.rgba.subarray(4 * (sy * 1600 + sx), 4 * (sy * 1600 + sx) + 4)],
      [...native720.rgba.subarray(4 * (y * 720 + x), 4 * (y * 720 + x) + 4)], `dot (${x}, ${y})`);
  }
  await closePage(page);
});

test('the picture fills the page at 4:3 or in whole multiples; F11 is the page\'s, not the PC\'s', async () => {
  const page = await openPage('?keys=1:+esc,1:-esc');
  await waitFor(page, () => document.getElementById('screen').width === 320);
  const size = () => page.$eval('#screen', (canvas) => [canvas.offsetWidth, canvas.offsetHeight]);
  // The 1280 x 800 page: the largest 4:3, or 3 x 4 blocks of a 320 x 200 frame.
  assert.deepEqual(await size(), [1066, 800]);
  await page.click('#integer-scale');
  assert.deepEqual(await size(), [960, 800]);
  await page.click('#integer-scale');
  assert.deepEqual(await size(), [1066, 800]);

  await page.keyboard.press('F11');
  await waitFor(page, () => document.fullscreenElement?.id === 'stage');
  await page.keyboard.press('F11');
  await waitFor(page, () => document.fullscreenElement === null);
  await sleep(100);
  assert.deepEqual((await pageStatus(page)).keyLog, [], 'F11 reached the PC');
  await closePage(page);
});

// The inspector's canvas as drawn, with the number of its frame.
async function inspected(page) {
  const taken = await page.evaluate(() => {
    const canvas = document.getElementById('inspector');
    const { data } = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    let binary = '';
    for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, rgba: btoa(binary), frame: window.unchained.inspected,
      keyLog: window.unchained.keyLog };
  });
  return { ...taken, rgba: Buffer.from(taken.rgba, 'base64') };
}

const pixelAt = (picture, x, y) => [...picture.rgba.subarray(4 * (y * picture.width + x), 4 * (y * picture.width + x) + 3)];

// The pixels of a rectangle of a picture, row after row.
function pixelsIn(picture, { x, y, width, height }) {
  const rows = [];
  for (let row = y; row < y + height; ++row) {
    rows.push(picture.rgba.subarray(4 * (row * picture.width + x), 4 * (row * picture.width + x + width)));
  }
  return Buffer.concat(rows);
}

test('the Inspector button shows the panels in the display\'s place, the native ones, paced; closed, the display is back', async () => {
  const page = await openPage();
  await waitFor(page, () => window.unchained.drawn >= 20);
  const shown = () => page.evaluate(() => ({
    pressed: document.getElementById('inspect').getAttribute('aria-pressed'),
    screen: document.getElementById('screen').offsetWidth > 0,
    inspector: document.getElementById('inspector').offsetWidth > 0,
  }));
  assert.deepEqual(await shown(), { pressed: 'false', screen: true, inspector: false });
  // From the keyboard: Enter on the button is the button's, not the PC's.
  await page.focus('#inspect');
  await page.keyboard.press('Enter');
  await waitFor(page, () => window.unchained.inspected >= 0);
  assert.deepEqual(await shown(), { pressed: 'true', screen: false, inspector: true });
  assert.deepEqual((await pageStatus(page)).keyLog, [], 'Enter on the button reached the PC');

  // The show, its panels the native inspector's at the same frame: the DAC
  // swatches in the colours the DAC holds, the planes, the registers.
  await page.keyboard.press('Escape');
  await waitFor(page, () => document.getElementById('screen').width === 320);
  const [startFrame, startTime] = await page.evaluate(() => [window.unchained.frame, performance.now()]);
  await sleep(4000);
  const [endFrame, endTime] = await page.evaluate(() => [window.unchained.frame, performance.now()]);
  const rate = ((endFrame - startFrame) * 1000) / (endTime - startTime);
  assert.ok(Math.abs(rate - FRAME_RATE) <= 0.5, `${rate.toFixed(3)} frames a second with the panels open`);
  const panels = await inspected(page);
  assert.deepEqual([panels.width, panels.height], [1520, 964]);
  const reference = runNative(native, { keys: keyScript(panels.keyLog), frames: [panels.frame], args: ['--inspect'],
    limit: panels.frame + 1 }).frames.get(panels.frame);
  assert.equal(firstDifference(panels, reference), null, `the inspector at frame ${panels.frame} differs from the native one`);

  // Its screenshot is the inspector's picture as drawn, as --inspect --shot writes it.
  const saved = await screenshot(page);
  assert.match(saved.name, /^unchained-inspector-\d{6}\.png$/);
  const savedReference = runNative(native, { keys: keyScript(saved.keyLog), frames: [saved.frame], args: ['--inspect'],
    limit: saved.frame + 1 }).frames.get(saved.frame);
  assert.equal(firstDifference(saved.shot, savedReference), null, `the saved inspector picture of frame ${saved.frame}`);

  // Pointing at DAC entry 25h (column 5, row 2 of the grid) outlines it and
  // names it under the grid.
  const box = await (await page.$('#inspector')).boundingBox();
  const swatch = { x: 752 + 5 * 16, y: 24 + 2 * 16 };
  await page.mouse.move(box.x + ((swatch.x + 8) * box.width) / 1520, box.y + ((swatch.y + 8) * box.height) / 964);
  const movedAt = (await pageStatus(page)).inspected;
  await waitFor(page, (frame) => window.unchained.inspected > frame + 1, 2000, movedAt);
  const hovered = await inspected(page);
  assert.deepEqual(pixelAt(hovered, swatch.x, swatch.y), [0xff, 0xe0, 0x40], 'entry 25h is not outlined');
  assert.notDeepEqual(pixelAt(hovered, swatch.x + 16, swatch.y), [0xff, 0xe0, 0x40], 'entry 26h is outlined');
  const infoLine = { x: 752, y: 284, width: 256, height: 9 };
  assert.ok(!pixelsIn(hovered, infoLine).equals(pixelsIn(panels, infoLine)), 'the line under the grid does not name the entry');

  // Closed with the pointer: the display is back and goes on as before.
  await page.click('#inspect');
  assert.deepEqual(await shown(), { pressed: 'false', screen: true, inspector: false });
  assert.equal((await pageStatus(page)).inspected, -1);
  await sleep(500);
  assert.equal((await pageStatus(page)).inspected, -1, 'an inspector picture came after closing');
  assertNativeFrame(await drawn(page));
  await closePage(page);
});

test('a refused address says why, visibly, and runs nothing', async () => {
  for (const [query, words] of [['?rows=24', 'rows=24'], ['?keys=10:+nokey', 'unknown key'], ['?screen=%E0%A4', 'not well formed'], ['?speed=2', 'speed']]) {
    const page = await openPage(query);
    await waitFor(page, () => window.unchained.state === 'refused');
    const message = await page.$eval('#message', (element) => ({
      text: element.textContent, shown: element.offsetHeight > 0 && getComputedStyle(element).visibility !== 'hidden',
    }));
    assert.ok(message.shown, query);
    assert.ok(message.text.includes(words), `${query}: ${message.text}`);
    assert.equal((await pageStatus(page)).drawn, -1);
    await closePage(page);
  }
});
