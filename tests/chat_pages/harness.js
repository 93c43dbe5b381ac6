// Runs the chat library's built-in pages in the system's Chromium: one local
// origin serves the pages (a frameset loaded from files cannot reach its
// frames), and the page functions are called the way the chat view calls them,
// on the top page with string and number arguments.
'use strict';

const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');

const PAGES_DIR = process.env.BREVANT_CHAT_PAGES || path.join(__dirname, '..', '..', 'res', 'chat', 'pages');

function findChromium() {
  if (process.env.BREVANT_CHROMIUM) return process.env.BREVANT_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) { /* next */ }
    }
  }
  throw new Error('no chromium on PATH (scripts/install-deps installs it)');
}

const TYPES = { '.htm': 'text/html', '.html': 'text/html', '.png': 'image/png', '.gif': 'image/gif' };

// Serves the pages folder, plus extra files given as { name: Buffer }; every
// request is recorded so that a test can tell what the pages fetched.
function startServer(extra = {}) {
  const requests = [];
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(req.url.split('?')[0]).replace(/^\/+/, '');
    requests.push(name);
    let body = extra[name];
    if (!body && /^[a-z]+\.htm$/.test(name)) {
      try { body = fs.readFileSync(path.join(PAGES_DIR, name)); } catch (e) { /* 404 */ }
    }
    if (!body) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(name)] || 'application/octet-stream' });
    res.end(body);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      const base = `http://127.0.0.1:${server.address().port}/`;
      resolve({ base, requests, close: () => new Promise((r) => server.close(r)) });
    });
  });
}

// extraArgs: further switches of the browser.
async function launch(extraArgs = []) {
  const userDataDir = fs.mkdtempSync(path.join(os.tmpdir(), 'brevant-chromium-'));
  const args = [
    '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--font-render-hinting=none',
    // Nothing a page links to may leave this machine: every host but the
    // local one resolves to nothing and goes to a proxy that is not there.
    '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
    '--proxy-server=127.0.0.1:9', '--block-new-web-contents',
  ];
  // Chromium refuses to start as root with its sandbox.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  args.push(...extraArgs);
  const browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, args, userDataDir,
    // Scroll bars are part of what the pages show.
    ignoreDefaultArgs: ['--hide-scrollbars'],
    defaultViewport: null,
  });
  const close = async () => {
    await browser.close();
    fs.rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, close };
}

// Opens a top page (chat.htm or edit.htm) of the pages served at base and
// waits until its frames have loaded, like the view's DocumentComplete.
async function openPage(browser, base, top, { width = 480, height = 360 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  await page.goto(base + top, { waitUntil: 'load' });
  return page;
}

// The view's page bridge: a named function of the top page with string and
// number arguments; its result.
function callPage(page, name, ...args) {
  return page.evaluate((n, a) => {
    if (typeof window[n] !== 'function') throw new Error('the page has no function ' + n);
    const r = window[n](...a);
    return r === undefined ? null : r;
  }, name, args);
}

function frame(page, name) {
  const f = page.frames().find((fr) => fr.name() === name);
  if (!f) throw new Error('no frame ' + name);
  return f;
}

// ---- screenshots -------------------------------------------------------------

// Decodes the 8-bit RGB or RGBA, non-interlaced PNG that Chromium writes.
function decodePng(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let pos = 8, width = 0, height = 0, colourType = 0;
  const idat = [];
  while (pos < buf.length) {
    const len = buf.readUInt32BE(pos);
    const type = buf.toString('latin1', pos + 4, pos + 8);
    const data = buf.subarray(pos + 8, pos + 8 + len);
    if (type === 'IHDR') {
      width = data.readUInt32BE(0);
      height = data.readUInt32BE(4);
      if (data[8] !== 8 || data[12] !== 0) throw new Error('unsupported PNG');
      colourType = data[9];
    } else if (type === 'IDAT') idat.push(data);
    else if (type === 'IEND') break;
    pos += 12 + len;
  }
  const bpp = colourType === 6 ? 4 : colourType === 2 ? 3 : 0;
  if (!bpp) throw new Error('unsupported PNG colour type ' + colourType);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * bpp;
  const out = Buffer.alloc(width * height * 3);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? line[x - bpp] : 0, b = prev[x], c = x >= bpp ? prev[x - bpp] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + p) & 0xff;
    }
    for (let x = 0; x < width; ++x) line.copy(out, (y * width + x) * 3, x * bpp, x * bpp + 3);
    prev = line;
  }
  return { width, height, rgb: out };
}

function crc32(buf) {
  let c = ~0;
  for (const b of buf) {
    c ^= b;
    for (let k = 0; k < 8; ++k) c = (c >>> 1) ^ (0xedb88320 & -(c & 1));
  }
  return ~c >>> 0;
}

// An 8-bit RGB PNG of width x height whose pixels colour(x, y) gives.
function encodePng(width, height, colour) {
  const raw = Buffer.alloc((width * 3 + 1) * height);
  for (let y = 0; y < height; ++y) {
    for (let x = 0; x < width; ++x) {
      const c = colour(x, y);
      raw.set(c, y * (width * 3 + 1) + 1 + x * 3);
    }
  }
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length, 0);
    head.write(type, 4, 'latin1');
    const crc = Buffer.alloc(4);
    crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
    return Buffer.concat([head, data, crc]);
  };
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(width, 0);
  ihdr.writeUInt32BE(height, 4);
  ihdr[8] = 8;
  ihdr[9] = 2;
  return Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), chunk('IHDR', ihdr),
    chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

async function screenshot(page, file) {
  const png = Buffer.from(await page.screenshot({ type: 'png' }));
  if (file) fs.writeFileSync(file, png);
  return decodePng(png);
}

function pixel(img, x, y) {
  const i = (y * img.width + x) * 3;
  return [img.rgb[i], img.rgb[i + 1], img.rgb[i + 2]];
}

// Pixels of the rectangle (in page pixels) within tol of rgb in every channel.
function countColour(img, rect, rgb, tol = 40) {
  let n = 0;
  const x0 = Math.max(0, Math.floor(rect.x)), y0 = Math.max(0, Math.floor(rect.y));
  const x1 = Math.min(img.width, Math.ceil(rect.x + rect.width)), y1 = Math.min(img.height, Math.ceil(rect.y + rect.height));
  for (let y = y0; y < y1; ++y) {
    for (let x = x0; x < x1; ++x) {
      const p = pixel(img, x, y);
      if (Math.abs(p[0] - rgb[0]) <= tol && Math.abs(p[1] - rgb[1]) <= tol && Math.abs(p[2] - rgb[2]) <= tol) ++n;
    }
  }
  return n;
}

// The rectangle of the frame element named name in the top page.
async function frameRect(page, name) {
  return page.evaluate((n) => {
    const r = document.getElementsByName(n)[0].getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  }, name);
}

// The rectangle in page pixels of the element that selector finds in frame.
async function elementRect(page, frameName, selector, index = 0) {
  const offset = await frameRect(page, frameName);
  const r = await frame(page, frameName).evaluate((s, i) => {
    const e = document.querySelectorAll(s)[i];
    if (!e) return null;
    const b = e.getBoundingClientRect();
    return { x: b.x, y: b.y, width: b.width, height: b.height };
  }, selector, index);
  if (!r) throw new Error('no element ' + selector);
  return { x: r.x + offset.x, y: r.y + offset.y, width: r.width, height: r.height };
}

// Lines the native tests exported (rows "table<TAB>hex bytes" of GBK text):
// table name to the set of its lines.
function readLines(files) {
  const gbk = new TextDecoder('gbk');
  const tables = new Map();
  for (const file of files) {
    for (const row of fs.readFileSync(file, 'latin1').split('\n')) {
      if (!row) continue;
      const [table, hex] = row.split('\t');
      if (!tables.has(table)) tables.set(table, new Set());
      tables.get(table).add(gbk.decode(Buffer.from(hex, 'hex')));
    }
  }
  return tables;
}

module.exports = {
  readLines,
  PAGES_DIR, startServer, launch, openPage, callPage, frame, decodePng, encodePng, screenshot, pixel, countColour,
  frameRect, elementRect,
};
