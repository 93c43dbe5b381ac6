// Shows the demo conversation in the built-in pages as the chat views would:
// the public view, the private window's view and the special editor's
// preview, each in headless Chromium, and saves their screenshots.
//   node demo.js LINES-FILE OUT-DIR
'use strict';

const fs = require('fs');
const path = require('path');
const h = require('./harness');

async function main() {
  const [linesFile, outDir] = process.argv.slice(2);
  if (!linesFile || !outDir) throw new Error('usage: demo.js LINES-FILE OUT-DIR');
  fs.mkdirSync(outDir, { recursive: true });
  // The lines are GBK, as the library's; the view hands them on as wide text.
  const gbk = new TextDecoder('gbk');
  const shown = { public: [], private: [], strip: [] };
  for (const row of fs.readFileSync(linesFile, 'latin1').split('\n')) {
    if (!row) continue;
    const [where, hex] = row.split('\t');
    shown[where].push(gbk.decode(Buffer.from(hex, 'hex')));
  }
  const server = await h.startServer();
  const { browser, close } = await h.launch();
  const shots = [];
  try {
    const shoot = async (page, name) => {
      const file = path.join(outDir, name);
      await h.screenshot(page, file);
      shots.push(file);
    };
    // The host's public view.
    const pub = await h.openPage(browser, server.base, 'chat.htm', { width: 520, height: 360 });
    for (const html of shown.strip) await h.callPage(pub, 'addBro', html, 1);
    for (const html of shown.public) await h.callPage(pub, 'addChat', html, 1);
    await shoot(pub, 'chat-public.png');
    // The private window's view: its own page, no sink, the same frames.
    const priv = await h.openPage(browser, server.base, 'chat.htm', { width: 390, height: 180 });
    for (const html of shown.private) await h.callPage(priv, 'addChat', html, 1);
    await shoot(priv, 'chat-private.png');
    // The special editor's preview: white, pieces before the caret.
    const edit = await h.openPage(browser, server.base, 'edit.htm', { width: 420, height: 120 });
    await h.callPage(edit, 'setBkColor', '#ffffff');
    for (const piece of ["<font style='font-size:9pt' color='#ff0000'><b>特色</b></font>", '<br>',
      "<font style='font-size:9pt' color='#0000ff'><marquee height = 20>滚动的字</marquee></font>"])
      await h.callPage(edit, 'addChat', piece, 0);
    await shoot(edit, 'edit-preview.png');
  } finally {
    await close();
    await server.close();
  }
  console.log(`${shown.public.length} public, ${shown.private.length} private and ${shown.strip.length} strip lines shown`);
  for (const s of shots) console.log(s);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
