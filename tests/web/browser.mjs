// Headless Chromium for the page's tests and figures: the system's own
// browser (Debian's chromium, or UNCHAINED_CHROMIUM), never a download,
// with a fresh profile that is removed again on close.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';

import puppeteer from 'puppeteer-core';

export const chromiumPath = process.env.UNCHAINED_CHROMIUM || '/usr/bin/chromium';

export function haveChromium() {
  return existsSync(chromiumPath);
}

export async function launchChromium({ width = 1280, height = 800 } = {}) {
  const profile = mkdtempSync(path.join(tmpdir(), 'unchained-chromium-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`,
    `--window-size=${width},${height}`,
  ];
  // Chromium refuses to start its sandbox as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: chromiumPath,
    headless: true,
    args,
    ignoreDefaultArgs: ['--headless=new'],
    defaultViewport: { width, height },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    try {
      await close();
    } finally {
      rmSync(profile, { recursive: true, force: true });
    }
  };
  return browser;
}
