// Runs the web build's program under node in virtual time, as fast as it
// goes: the page's side of the run played by this harness. Used by the
// tests; on its own it prints the console bytes, as the native program does
// with --headless:
//   node node_run.mjs SITE_DIR [KEY_SCRIPT]
import { createRequire } from 'node:module';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

// Loads SITE_DIR/unchained.js; `options` are URL parameters as pairs,
// `frames` the numbers of the display frames to keep. Resolves to the exit
// code, the console bytes, the kept frames by number ({width, height,
// rgba}, and `unchanged` for a frame the run only named, its pixels those
// of the one before) and the last screen, or to {refusal} for a refused
// option. With `inspect`, the inspector's panels are open from the start,
// and its pictures of those frames are kept too, in `inspected`.
export async function runInNode(siteDir, options = [], frames = [], { inspect = false } = {}) {
  const require = createRequire(import.meta.url);
  const createUnchained = require(path.resolve(siteDir, 'unchained.js'));
  const wanted = new Set(frames);
  const consoleChunks = [];
  const kept = new Map();
  const inspected = new Map();
  let last = null;
  let exitCode = null;
  const page = {
    console: (bytes) => consoleChunks.push(Buffer.from(bytes)),
    wait: (_due, wakeUp) => wakeUp(),
    // After the end, Escape at DOS's prompt ends the run once its first
    // screen (the last screen, whatever its number) has been shown.
    takeKeys: (_frame, into) => {
      if (exitCode === null) return 0;
      into[0] = 0x01;
      return 1;
    },
    programEnded: (code) => {
      exitCode = code;
    },
    wantsFrame: (frame) => wanted.has(frame),
    show: (rgba, width, height, frame) => {
      last = { width, height, frame, rgba: Buffer.from(rgba) };
      if (wanted.has(frame)) kept.set(frame, last);
    },
    showInspector: (rgba, width, height, frame) => {
      if (wanted.has(frame)) inspected.set(frame, { width, height, rgba: Buffer.from(rgba) });
    },
    showUnchanged: (frame) => {
      last = { ...last, frame, unchanged: true };
      if (wanted.has(frame)) kept.set(frame, last);
    },
  };
  const module = await createUnchained({
    wasmBinary: readFileSync(path.resolve(siteDir, 'unchained.wasm')),
    page,
    print: (text) => process.stdout.write(`${text}\n`),
    printErr: (text) => process.stderr.write(`${text}\n`),
  });
  const session = module._unchained_session_new();
  try {
    for (const [name, value] of options) {
      const refusal = module.ccall('unchained_session_option', 'string', ['number', 'string', 'string'],
        [session, name, value]);
      if (refusal) return { refusal };
    }
    module._unchained_session_inspect(session, inspect ? 1 : 0);
    const stopCode = await module.ccall('unchained_session_run', 'number', ['number'], [session], { async: true });
    if (stopCode !== exitCode) throw new Error(`the run ended with ${stopCode}, the program with ${exitCode}`);
    return { exitCode, console: Buffer.concat(consoleChunks), frames: kept, inspected, last };
  } finally {
    module._unchained_session_delete(session);
  }
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [siteDir, keys] = process.argv.slice(2);
  const result = await runInNode(siteDir, keys ? [['keys', keys]] : []);
  if (result.refusal) {
    process.stderr.write(`${result.refusal}\n`);
    process.exit(2);
  }
  process.stdout.write(result.console);
  process.exit(result.exitCode);
}
