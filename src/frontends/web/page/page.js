// The page's side of unchained: it runs the intro (unchained.js, the software
// PC and the program built to WebAssembly), paces it to the display's
// 70.086 Hz by performance.now(), draws the newest frame on the canvas at
// 4:3, and sends the keys to the PC as scan codes. Its Inspector button puts
// the inspector's picture in the display's place: the same panels as the
// window's, drawn by the module from what the PC shows of itself.
//
// Pacing: at every retrace the run asks to wait until its frame is due. A
// frame already due goes on at once; otherwise the run sleeps (Asyncify)
// and the requestAnimationFrame loop wakes it once its time has come, so
// one display refresh may run two frames of the PC and draw the last. A
// clock more than a quarter of a second behind (a hidden tab, a stall) is
// set anew instead of being caught up.

const MAX_LAG_MS = 250;
// Time a run may take in one go before the page gets its turn again.
const TURN_MS = 10;
// A screenshot is 4:3 at the size recordings have.
const SHOT_WIDTH = 1600;
const SHOT_HEIGHT = 1200;
// Keys whose browser defaults would get in the way of the intro.
const INTRO_KEYS = new Set(['Escape', 'Space', 'NumpadAdd', 'NumpadSubtract', 'ControlLeft', 'KeyW']);
const MODIFIERS = new Set(['ControlLeft', 'ControlRight', 'ShiftLeft', 'ShiftRight', 'AltLeft', 'AltRight',
  'MetaLeft', 'MetaRight']);

const stage = document.getElementById('stage');
const canvas = document.getElementById('screen');
const context = canvas.getContext('2d', { alpha: false });
const message = document.getElementById('message');
const report = document.getElementById('report');
const reportText = document.getElementById('report-text');
const integerScale = document.getElementById('integer-scale');
const touchKeys = document.getElementById('touch-keys');
const inspector = document.getElementById('inspector');
const inspectorContext = inspector.getContext('2d', { alpha: false });
const inspectButton = document.getElementById('inspect');

// What tests and measurements read: the state of the run, the frames
// handed over and drawn, the key bytes with the frame they entered at.
const status = {
  state: 'loading',  // loading, running, ended, refused, failed
  frame: -1,         // the newest display frame the run has reached
  drawn: -1,         // the display frame on the canvas
  inspecting: false, // the inspector's panels asked for
  inspected: -1,     // the display frame the inspector's picture on show is of
  runs: 0,
  keyLog: [],        // [frame, byte] in the order the PC got them
  console: [],       // the run's console bytes
  exitCode: null,
  refusal: null,
};
window.unchained = status;

let module = null;
let session = 0;
let origin = null;       // performance.now() at virtual time 0
let sleeping = null;     // {target, wakeUp}: the run, waiting for its frame
let turnStart = 0;
let keyQueue = [];
let held = new Set();    // keys whose make reached this run
let lastPointer = 'mouse';
let pcRunning = false;   // the run, the program's and DOS's after it, goes on

// ---- The run's calls --------------------------------------------------

const page = {
  console(bytes) {
    for (const byte of bytes) status.console.push(byte);
  },

  wait(due, wakeUp) {
    const now = performance.now();
    if (origin === null || now - (origin + due * 1000) > MAX_LAG_MS) origin = now - due * 1000;
    const target = origin + due * 1000;
    if (target <= now && now - turnStart < TURN_MS) {
      wakeUp();
      return;
    }
    sleeping = { target, wakeUp };
  },

  takeKeys(frame, into) {
    status.frame = frame;
    const count = Math.min(keyQueue.length, into.length);
    for (let i = 0; i < count; ++i) {
      into[i] = keyQueue[i];
      status.keyLog.push([frame, keyQueue[i]]);
    }
    keyQueue = keyQueue.slice(count);
    return count;
  },

  // The program has ended: its report is shown under the picture, and DOS
  // waits at its prompt until a key (which runs the intro again).
  programEnded(exitCode) {
    ended(exitCode);
  },

  wantsFrame(_frame, nextDue) {
    return origin + nextDue * 1000 > performance.now();
  },

  show(rgba, width, height, frame) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      layout();
    }
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    context.putImageData(new ImageData(pixels, width, height), 0, 0);
    if (status.drawn < 0 && status.runs === 1) {
      performance.mark('unchained-first-frame');
      canvas.classList.add('shown');
      message.textContent = '';
    }
    status.drawn = frame;
  },

  // A frame whose pixels are those on the canvas already.
  showUnchanged(frame) {
    status.drawn = frame;
  },

  // The inspector's picture of a frame: it takes the display's place from
  // the first one on.
  showInspector(rgba, width, height, frame) {
    if (!status.inspecting) return;
    if (inspector.width !== width || inspector.height !== height) {
      inspector.width = width;
      inspector.height = height;
    }
    const pixels = new Uint8ClampedArray(rgba.buffer, rgba.byteOffset, rgba.length);
    inspectorContext.putImageData(new ImageData(pixels, width, height), 0, 0);
    status.inspected = frame;
    if (!stage.classList.contains('inspecting')) {
      stage.classList.add('inspecting');
      layout();
    }
  },
};

function animate() {
  if (!pcRunning) return;
  requestAnimationFrame(animate);
  const now = performance.now();
  if (sleeping && sleeping.target <= now) {
    const { wakeUp } = sleeping;
    sleeping = null;
    turnStart = now;
    wakeUp();
  }
}

// ---- Runs -------------------------------------------------------------

// Runs the intro, and again each time a key is pressed at the DOS prompt
// that follows it.
async function run() {
  for (;;) {
    status.state = 'running';
    status.runs += 1;
    status.frame = -1;
    status.drawn = -1;
    status.keyLog = [];
    status.console = [];
    status.exitCode = null;
    origin = null;
    keyQueue = [];
    held = new Set();
    report.hidden = true;
    turnStart = performance.now();
    pcRunning = true;
    requestAnimationFrame(animate);
    await module.ccall('unchained_session_run', 'number', ['number'], [session], { async: true });
    pcRunning = false;
    sleeping = null;
  }
}

function ended(exitCode) {
  status.exitCode = exitCode;
  status.state = 'ended';
  const bytes = Uint8Array.from(status.console);
  reportText.textContent = withBytes(bytes, (pointer) =>
    module.UTF8ToString(module._unchained_session_report_text(session, pointer, bytes.length)));
  report.hidden = false;
  layout();
}

function refuse(text) {
  status.state = 'refused';
  status.refusal = text;
  message.textContent = `This address asks for something the page cannot do:\n${text}`;
  message.classList.add('refusal');
}

function fail(error) {
  status.state = 'failed';
  message.textContent = `The intro could not run here: ${error.message || error}`;
  message.classList.add('refusal');
  console.error(error);
}

// ---- Calls into the module ------------------------------------------
// Direct, not through ccall: while the run sleeps, ccall would answer with
// a promise of the run's end.

function withCString(text, use) {
  const bytes = new TextEncoder().encode(text);
  const pointer = module._malloc(bytes.length + 1);
  module.HEAPU8.set(bytes, pointer);
  module.HEAPU8[pointer + bytes.length] = 0;
  try {
    return use(pointer);
  } finally {
    module._free(pointer);
  }
}

function withBytes(bytes, use) {
  const pointer = module._malloc(Math.max(bytes.length, 1));
  module.HEAPU8.set(bytes, pointer);
  try {
    return use(pointer);
  } finally {
    module._free(pointer);
  }
}

// ---- Layout -----------------------------------------------------------

let rect = 0;  // four ints in the module's memory

function layout() {
  if (!module) return;
  const ratio = window.devicePixelRatio || 1;
  const width = Math.floor(stage.clientWidth * ratio);
  const height = Math.floor(stage.clientHeight * ratio);
  module._unchained_picture_rect(width, height, canvas.width, canvas.height, integerScale.checked ? 1 : 0, rect);
  const [, , pictureWidth, pictureHeight] = new Int32Array(module.HEAPU8.buffer, rect, 4);
  canvas.style.width = `${pictureWidth / ratio}px`;
  canvas.style.height = `${pictureHeight / ratio}px`;
  canvas.classList.toggle('smooth', pictureWidth < canvas.width || pictureHeight < canvas.height);
  // The inspector's picture as large as it fits, at its own shape.
  const scale = Math.min(width / inspector.width, height / inspector.height);
  inspector.style.width = `${Math.floor(inspector.width * scale) / ratio}px`;
  inspector.style.height = `${Math.floor(inspector.height * scale) / ratio}px`;
  inspector.classList.toggle('smooth', scale < 1);
}

// ---- Keys -------------------------------------------------------------

function keyBytes(code, pressed) {
  const out = module._malloc(8);
  const count = withCString(code, (name) => module._unchained_key_bytes(name, pressed ? 1 : 0, out));
  const bytes = Array.from(module.HEAPU8.subarray(out, out + count));
  module._free(out);
  return bytes;
}

function press(code) {
  if (held.has(code)) return;
  const bytes = keyBytes(code, true);
  if (bytes.length === 0) return;
  held.add(code);
  keyQueue.push(...bytes);
}

function release(code) {
  if (!held.delete(code)) return;
  keyQueue.push(...keyBytes(code, false));
}

function releaseAll() {
  for (const code of [...held]) release(code);
}

// Enter and Space on a page button the keyboard has reached press it; they
// do not go to the PC.
function forButton(event) {
  return ['Enter', 'NumpadEnter', 'Space'].includes(event.code) && event.target instanceof Element &&
    event.target.closest('#controls button') !== null;
}

window.addEventListener('keydown', (event) => {
  if (event.code === 'F11') {
    event.preventDefault();
    if (!event.repeat) toggleFullscreen();
    return;
  }
  if (forButton(event)) return;
  if (status.state === 'ended') {
    // Any key but the browser's own chords goes to DOS's prompt, and so
    // runs the intro again.
    if (event.repeat || MODIFIERS.has(event.code) || event.ctrlKey || event.altKey || event.metaKey) return;
    event.preventDefault();
    press(event.code);
    return;
  }
  if (status.state !== 'running') return;
  if (INTRO_KEYS.has(event.code)) event.preventDefault();
  // The keyboard's own repeats are not the PC's: the intro reads makes and breaks.
  if (!event.repeat) press(event.code);
});

window.addEventListener('keyup', (event) => {
  if (INTRO_KEYS.has(event.code) && !forButton(event)) event.preventDefault();
  if (pcRunning) release(event.code);
});

// A key let go while the page had no focus would stay down on the PC.
window.addEventListener('blur', releaseAll);
document.addEventListener('visibilitychange', () => {
  if (document.hidden) releaseAll();
});

// ---- Touch: a tap is Escape; the row of keys gives Space, + and − --------

stage.addEventListener('pointerdown', (event) => {
  lastPointer = event.pointerType;
  if (event.pointerType !== 'touch') return;
  touchKeys.hidden = false;
  if (event.target.closest('button, label, input')) return;
  if (pcRunning) press('Escape');
});

for (const type of ['pointerup', 'pointercancel']) {
  stage.addEventListener(type, (event) => {
    if (event.pointerType === 'touch' && !event.target.closest('button, label, input') && pcRunning) release('Escape');
  });
}

for (const button of touchKeys.querySelectorAll('button')) {
  const { code } = button.dataset;
  button.addEventListener('pointerdown', (event) => {
    event.preventDefault();
    button.setPointerCapture(event.pointerId);
    button.classList.add('down');
    if (status.state === 'running') press(code);
  });
  for (const type of ['pointerup', 'pointercancel']) {
    button.addEventListener(type, () => {
      button.classList.remove('down');
      if (status.state === 'running') release(code);
    });
  }
}

if (window.matchMedia('(pointer: coarse)').matches) touchKeys.hidden = false;

// ---- Fullscreen, integer scale, screenshot ----------------------------

function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
    return;
  }
  stage.requestFullscreen().then(() => {
    // Where the browser allows it, Escape and Ctrl+W then reach the intro
    // instead of leaving fullscreen or closing the tab.
    navigator.keyboard?.lock?.().catch(() => {});
  }).catch(() => {});
}

document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
stage.addEventListener('dblclick', (event) => {
  if (lastPointer === 'touch' || event.target.closest('button, label, input')) return;
  toggleFullscreen();
});
integerScale.addEventListener('change', layout);
new ResizeObserver(layout).observe(stage);

// A button pressed with the pointer gives the keys back to the intro.
for (const button of document.querySelectorAll('#controls button')) {
  button.addEventListener('click', (event) => {
    if (event.detail > 0) button.blur();
  });
}

// ---- Inspector --------------------------------------------------------

// Opened, the run draws the panels from its next frame on; closed, it no
// longer watches the PC, and the display is back at once.
function setInspecting(on) {
  status.inspecting = on;
  inspectButton.setAttribute('aria-pressed', String(on));
  if (module) module._unchained_session_inspect(session, on ? 1 : 0);
  if (!on) {
    status.inspected = -1;
    stage.classList.remove('inspecting');
    layout();
  }
}

inspectButton.addEventListener('click', () => setInspecting(!status.inspecting));

// The pixel of the inspector's picture under the pointer: the module shows
// the DAC entry there, if there is one.
function pointAt(x, y) {
  if (module) module._unchained_session_point_at(session, x, y);
}

inspector.addEventListener('pointermove', (event) => {
  pointAt(Math.floor((event.offsetX * inspector.width) / inspector.clientWidth),
    Math.floor((event.offsetY * inspector.height) / inspector.clientHeight));
});
inspector.addEventListener('pointerleave', () => pointAt(-1, -1));

document.getElementById('screenshot').addEventListener('click', () => {
  if (status.drawn < 0) return;
  // The inspector's picture is saved as drawn, as --inspect --shot writes it.
  const inspected = status.inspected >= 0;
  const [source, frame] = inspected ? [inspector, status.inspected] : [canvas, status.drawn];
  const shot = document.createElement('canvas');
  shot.width = inspected ? inspector.width : SHOT_WIDTH;
  shot.height = inspected ? inspector.height : SHOT_HEIGHT;
  const shotContext = shot.getContext('2d', { alpha: false });
  shotContext.imageSmoothingEnabled = false;
  shotContext.drawImage(source, 0, 0, shot.width, shot.height);
  shot.toBlob((blob) => {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = `unchained-${inspected ? 'inspector-' : ''}${String(frame).padStart(6, '0')}.png`;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }, 'image/png');
});

// ---- Start ------------------------------------------------------------

// The address's parameters as [name, value] pairs. Unlike form encoding, a
// "+" stays a plus, as key scripts (keys=200:+esc) need it.
function addressParameters(search) {
  return search.replace(/^\?/, '').split('&').filter((part) => part !== '').map((part) => {
    const equals = part.indexOf('=');
    const name = equals < 0 ? part : part.slice(0, equals);
    const value = equals < 0 ? '' : part.slice(equals + 1);
    return [decodeURIComponent(name), decodeURIComponent(value)];
  });
}

async function start() {
  if (typeof globalThis.createUnchained !== 'function') throw new Error('unchained.js did not load');
  module = await globalThis.createUnchained({ page });
  rect = module._malloc(16);
  session = module._unchained_session_new();
  setInspecting(status.inspecting);
  let parameters;
  try {
    parameters = addressParameters(window.location.search);
  } catch {
    refuse('the address\'s parameters are not well formed (a stray %?)');
    return;
  }
  for (const [name, value] of parameters) {
    const refusal = withCString(name, (n) => withCString(value, (v) => module._unchained_session_option(session, n, v)));
    if (refusal) {
      refuse(module.UTF8ToString(refusal));
      return;
    }
  }
  layout();
  await run();
}

start().catch(fail);
