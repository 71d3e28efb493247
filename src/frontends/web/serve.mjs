// Serves the static site on the loopback address only, with the types the
// page needs (WebAssembly must come as application/wasm to be compiled
// while it loads). GET and HEAD of files under the folder; nothing else.
//   node serve.mjs SITE_DIR [PORT]     (PORT 0 or absent: any free port)
import { createReadStream, statSync } from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};

function fileFor(root, url) {
  let name;
  try {
    name = decodeURIComponent(new URL(url, 'http://127.0.0.1').pathname);
  } catch {
    return null;
  }
  if (name.endsWith('/')) name += 'index.html';
  const file = path.resolve(root, `.${name}`);
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  try {
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// Resolves to the listening server once it is bound; its address is
// server.address().
export function serveSite(siteDir, port = 0) {
  const root = path.resolve(siteDir);
  const server = http.createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = fileFor(root, request.url);
    if (!file) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream',
      'Content-Length': statSync(file).size,
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    });
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [siteDir, port = '0'] = process.argv.slice(2);
  if (!siteDir || !/^\d+$/.test(port) || Number(port) > 65535) {
    process.stderr.write('usage: node serve.mjs SITE_DIR [PORT]\n');
    process.exit(2);
  }
  try {
    const server = await serveSite(siteDir, Number(port));
    process.stdout.write(`unchained: serving ${path.resolve(siteDir)} at http://127.0.0.1:${server.address().port}/ ` +
      '(Ctrl+C to stop)\n');
  } catch (error) {
    process.stderr.write(`unchained: cannot serve on port ${port}: ${error.message}\n`);
    process.exit(1);
  }
}
