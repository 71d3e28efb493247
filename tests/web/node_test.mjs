// The web build under node against the native program: the same key
// scripts give the same console bytes, exit code and display frames.
//   node --test node_test.mjs   with UNCHAINED_SITE (the site folder) and
//   UNCHAINED_NATIVE (the native program) in the environment.
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { test } from 'node:test';

import { firstDifference, runNative } from './native.mjs';
import { runInNode } from './node_run.mjs';

const site = process.env.UNCHAINED_SITE;
const native = process.env.UNCHAINED_NATIVE;
assert.ok(site && native, 'UNCHAINED_SITE and UNCHAINED_NATIVE must name the site and the native program');

const scratch = mkdtempSync(path.join(tmpdir(), 'unchained-web-'));
process.on('exit', () => rmSync(scratch, { recursive: true, force: true }));
const screenText = 'C:\\GAMES>dir /w\r\n[.]  [..]  ORB.EXE  ÆØÅ ½ ░▒▓\r\n\r\nC:\\GAMES>unchained';
const screenFile = path.join(scratch, 'screen.txt');
writeFileSync(screenFile, screenText);

const plainRun = '200:+esc,200:-esc,300:+esc,300:-esc';
const showKeys = '160:+lctrl,161:+w,162:-w,163:-lctrl,200:+esc,200:-esc,' +
  '230:+kp-plus,231:-kp-plus,235:+kp-plus,236:-kp-plus,250:+kp-minus,251:-kp-minus,' +
  '270:+space,271:-space,300:+esc,301:-esc';

// Each case: URL parameters, the matching native options, frames to compare.
const cases = [
  { name: 'a whole run: prompt, morph, loader, squash, show, fade-out',
    params: [['keys', plainRun]], args: [], frames: [0, 60, 100, 150, 205, 230, 299, 310, 330] },
  { name: 'the member chord, bar spacing keys and the freeze',
    params: [['keys', showKeys]], args: [], frames: [210, 240, 260, 280, 299, 305, 330] },
  { name: 'a 50-row start screen of its own text',
    params: [['keys', plainRun], ['rows', '50'], ['screen', screenText]],
    args: ['--text-rows', '50', '--screen', screenFile], frames: [0, 40, 90, 150, 210] },
  { name: 'raster frames',
    params: [['keys', plainRun], ['raster', '']], args: ['--raster'], frames: [0, 150, 210, 250, 320] },
];

for (const c of cases) {
  test(c.name, async () => {
    const keys = c.params.find(([name]) => name === 'keys')[1];
    const reference = runNative(native, { keys, frames: c.frames, args: c.args });
    assert.equal(reference.exitCode, 0, reference.stderr);
    const web = await runInNode(site, c.params, c.frames);
    assert.equal(web.exitCode, 0);
    assert.ok(web.console.equals(reference.console),
      `console bytes differ:\n${web.console.toString('latin1')}\nvs native\n${reference.console.toString('latin1')}`);
    for (const n of c.frames) {
      assert.equal(firstDifference(web.frames.get(n), reference.frames.get(n)), null, `display frame ${n}`);
    }
  });
}

test("the inspector's pictures are the native --inspect shots, and its display frames the native frames", async () => {
  // The loader's text, the squash, the show with its bar keys and the fade.
  const frames = [0, 145, 163, 205, 231, 251, 280, 302];
  const reference = runNative(native, { keys: showKeys, frames, args: ['--inspect'] });
  const display = runNative(native, { keys: showKeys, frames });
  const web = await runInNode(site, [['keys', showKeys]], frames, { inspect: true });
  assert.equal(web.exitCode, 0);
  for (const n of frames) {
    assert.equal(firstDifference(web.inspected.get(n), reference.frames.get(n)), null, `inspector at frame ${n}`);
    assert.equal(firstDifference(web.frames.get(n), display.frames.get(n)), null, `display frame ${n}`);
  }
  // Closed, the run draws none.
  const closed = await runInNode(site, [['keys', showKeys]], frames);
  assert.equal(closed.inspected.size, 0);
});

test('a screen that stands still is not sent again, and is still the native frame', async () => {
  const frames = Array.from({ length: 20 }, (_, i) => 140 + i);  // the loader, waiting for Escape
  const reference = runNative(native, { keys: plainRun, frames });
  const web = await runInNode(site, [['keys', plainRun]], frames);
  assert.ok(frames.some((n) => web.frames.get(n).unchanged), 'each frame of the loader was sent again');
  for (const n of frames) {
    assert.equal(firstDifference(web.frames.get(n), reference.frames.get(n)), null, `display frame ${n}`);
  }
});

// Lit dots in rows [top, bottom) of a frame.
function litDots(frame, top, bottom) {
  let lit = 0;
  for (let i = top * frame.width * 4; i < bottom * frame.width * 4; i += 4) {
    if (frame.rgba[i] || frame.rgba[i + 1] || frame.rgba[i + 2]) ++lit;
  }
  return lit;
}

test("the last screen shows the report and DOS's prompt, whichever display page the show ended on", async () => {
  // Ended a frame apart, the show's last frames show different pages.
  for (const keys of ['210:+esc,210:-esc,350:+esc,350:-esc', '210:+esc,210:-esc,351:+esc,351:-esc']) {
    const web = await runInNode(site, [['keys', keys]]);
    assert.equal(web.exitCode, 0);
    assert.deepEqual([web.last.width, web.last.height], [720, 400], keys);
    // Four lines of report at the top, a blank line, the prompt, nothing below.
    assert.ok(litDots(web.last, 0, 64) > 1000, `${keys}: the report is not on the screen`);
    assert.ok(litDots(web.last, 80, 96) > 100, `${keys}: the prompt is not on the screen`);
    assert.equal(litDots(web.last, 96, 400), 0, keys);
    const reference = runNative(native, { keys, frames: [web.last.frame] });
    assert.equal(firstDifference(web.last, reference.frames.get(web.last.frame)), null, `${keys}: the last screen`);
  }
});

test('refused URL parameters', async () => {
  const refusals = [
    [['rows', '24'], /rows=24: .*25, 28, 43 or 50/],
    [['rows', ''], /rows=: /],
    [['raster', 'yes'], /raster=yes: /],
    [['keys', '10:+nokey'], /keys: .*unknown key/],
    [['keys', 'esc'], /keys: .*expected FRAME:\+KEY/],
    [['frames', '100'], /unknown parameter "frames"/],
  ];
  for (const [param, message] of refusals) {
    const web = await runInNode(site, [param]);
    assert.match(web.refusal ?? '', message, `${param[0]}=${param[1]}`);
  }
});
