// The native program as the reference: a headless run with a key script,
// its console bytes and the display frames asked for.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import { readPng } from './png.mjs';

// `args` are the native options that match the page's URL parameters;
// `limit` stops a run the keys do not end after that many display frames.
export function runNative(program, { keys = '', frames = [], args = [], limit = null } = {}) {
  const folder = mkdtempSync(path.join(tmpdir(), 'unchained-native-'));
  try {
    const shots = frames.flatMap((n) => ['--shot', `${n}:${path.join(folder, `${n}.png`)}`]);
    const keyArgs = keys ? ['--keys', keys] : [];
    const limitArgs = limit === null ? [] : ['--frames', String(limit)];
    const run = spawnSync(program, ['--headless', ...keyArgs, ...limitArgs, ...shots, ...args],
      { maxBuffer: 1 << 24, timeout: 60000 });
    if (run.error) throw run.error;
    const kept = new Map();
    for (const n of frames) {
      try {
        kept.set(n, readPng(readFileSync(path.join(folder, `${n}.png`))));
      } catch {
        // A frame that never came: the comparison names it.
      }
    }
    return { exitCode: run.status, console: run.stdout, stderr: run.stderr.toString(), frames: kept };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// The first pixel at which two frames differ, or null if they are the same.
export function firstDifference(a, b) {
  if (!a || !b) return 'missing frame';
  if (a.width !== b.width || a.height !== b.height) return `size ${a.width}x${a.height} vs ${b.width}x${b.height}`;
  for (let i = 0; i < a.rgba.length; ++i) {
    if (a.rgba[i] !== b.rgba[i]) {
      const pixel = i >> 2;
      return `pixel (${pixel % a.width}, ${Math.floor(pixel / a.width)})`;
    }
  }
  return null;
}
